#pragma once
// The 2021 generator on the 2025 fixture moved to 2021 (the same two clients
// and rows, every year taken back four years), with the 2021 layout's own
// tables and rows of tests/fixtures/gerador2021/*.sql (the court's resource
// codes and registry). Expected files are looked up in gerador2021 first,
// then along the chain as the 2022 fixture does. The window gives this
// generator 2021 alone, whose "00" to "03" it refuses; a case of those
// bimesters' forms runs it on the following exercise (`kAnoSeguinte`), where
// the rows written for the client's own year (CADCLI.MEXER) move with it.
#include "../2022/Gerador2022Fixture.h"
#include "uDm_Gerador2021.h"

class Gerador2021Fixture : public Gerador2022Fixture {
protected:
    static constexpr int kAnoSeguinte = 2022;

    explicit Gerador2021Fixture(int exercicio = 2021)
        : Gerador2022Fixture(exercicio, &TdmGerador2021::New, {QStringLiteral("gerador2021")})
    {
    }

    TdmGerador2021& Gerador() { return GeradorComo<TdmGerador2021>(); }

    // A written file with its years taken back to 2021, so that a case run on
    // the following exercise reads as the 2021 rows it was written from.
    QString EscritoEm2021(const QString& arquivo) { return MoveAnos(Escrito(arquivo), -4 - Deslocamento()); }
};
