#pragma once
// The 2021 generator on the 2025 fixture moved to 2021 (the same two clients
// and rows, every year taken back four years), with the 2021 layout's own
// tables and rows of tests/fixtures/gerador2021/*.sql (the court's resource
// codes and registry). Expected files are looked up in gerador2021 first,
// then along the chain as the 2022 fixture does.
#include "../2022/Gerador2022Fixture.h"
#include "uDm_Gerador2021.h"

class Gerador2021Fixture : public Gerador2022Fixture {
protected:
    Gerador2021Fixture() : Gerador2022Fixture(2021, &TdmGerador2021::New, {QStringLiteral("gerador2021")}) {}

    TdmGerador2021& Gerador() { return GeradorComo<TdmGerador2021>(); }
};
