#include "TabelasGeracao.h"

#include "LayoutRegistro.h"

#include <QFile>

namespace {

constexpr TCampoLayout kGerando[] = {
    {.element = "ARQUIVO", .width = 50},
    {.element = "STATUS", .type = TFieldType::ftInteger},
    {.element = "TIPO_ARQUIVO", .width = 50},
    {.element = "REGISTROS", .type = TFieldType::ftInteger},
    {.element = "DATA", .type = TFieldType::ftDate},
    {.element = "TAMANHO", .width = 100},
};

constexpr TCampoLayout kLog[] = {
    {.element = "ARQUIVO", .width = 100},
    {.element = "TIPOERRO", .width = 30},
    {.element = "PROBLEMA", .width = 255},
    {.element = "CORRECAO", .width = 255},
};

} // namespace

void DeclaraCdsGerando(TClientDataSet& cds)
{
    DeclaraTabela(cds, {.table = "CdsGerando", .file = nullptr, .fields = kGerando});
}

void DeclaraCdsLog(TClientDataSet& cds)
{
    DeclaraTabela(cds, {.table = "CdsLog", .file = nullptr, .fields = kLog});
}

void SalvaLogMirva(TClientDataSet& cdsLog, const QString& arquivo)
{
    if (QFile::exists(arquivo))
        QFile::remove(arquivo);
    if (cdsLog.Active())
        cdsLog.SaveToFile(arquivo);
}
