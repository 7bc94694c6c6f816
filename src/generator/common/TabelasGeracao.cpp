/*
 * Declares the status and error-log tables from field layouts, and saves and loads the error log.
 * Saving deletes any older file, blanks control characters in every text field of every row,
 * filtered or not, and then writes the packet. Loading refuses a file over kLimiteLogMirva, then
 * loads it. It then requires each field of kLog to exist with a text type.
 */
#include "TabelasGeracao.h"

#include "LayoutRegistro.h"
#include "Ret.h"

#include <QFile>
#include <QFileInfo>

namespace {

constexpr TCampoLayout kGerando[] = {
    {.element = "ARQUIVO", .width = 50},
    {.element = "STATUS", .type = TFieldType::ftInteger},
    {.element = "TIPO_ARQUIVO", .width = 50},
    {.element = "REGISTROS", .type = TFieldType::ftInteger},
    {.element = "DATA", .type = TFieldType::ftDate},
    {.element = "TAMANHO", .width = 100},
};

// CarregaLogMirva checks a loaded file against these same four field names.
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

namespace {
// The log's texts carry what the database held (a creditor's name, a
// document number) and may hold control characters: the packet could only
// write them as character references XML 1.0 forbids, and the log would not
// open again. They are blanked as the remittance files blank them; accents
// and punctuation stay, since the log is read by people.
void LimpaTextosLog(TClientDataSet& cdsLog)
{
    // Settles any pending edit first, since the loop below puts rows into edit itself.
    cdsLog.CheckBrowseMode();
    std::vector<TField*> textos;
    for (int i = 0; i < cdsLog.FieldCount(); ++i)
        if (TField& f = cdsLog.Fields(i); f.DataType() == TFieldType::ftString || f.DataType() == TFieldType::ftMemo)
            textos.push_back(&f);
    if (textos.empty())
        return;
    // The packet holds every row, hidden or not.
    const bool filtrada = cdsLog.Filtered();
    // Switched off so hidden rows are cleaned too; restored after the loop.
    cdsLog.SetFiltered(false);
    // The current row is restored afterwards, and only when the position is positive.
    const int posicao = cdsLog.RecNo();
    for (cdsLog.First(); !cdsLog.Eof(); cdsLog.Next()) {
        bool editando = false;
        for (TField* f : textos) {
            if (f->IsNull())
                continue;
            const QString texto = f->AsString();
            const QString limpo = LimpaControles(texto);
            // The pointer test catches LimpaControles returning its argument unchanged; the string
            // comparison catches the rest.
            if (limpo.constData() == texto.constData() || limpo == texto)
                continue;
            // One Edit and one Post per row, however many of its fields change.
            if (!editando)
                cdsLog.Edit();
            editando = true;
            f->SetAsString(limpo);
        }
        if (editando)
            cdsLog.Post();
    }
    cdsLog.SetFiltered(filtrada);
    if (posicao > 0)
        cdsLog.SetRecNo(posicao);
}
} // namespace

void SalvaLogMirva(TClientDataSet& cdsLog, const QString& arquivo)
{
    // Deleted even when the log is closed, so no stale log outlives the run.
    if (QFile::exists(arquivo))
        QFile::remove(arquivo);
    if (!cdsLog.Active())
        return;
    LimpaTextosLog(cdsLog);
    cdsLog.SaveToFile(arquivo);
}

void CarregaLogMirva(TClientDataSet& cdsLog, const QString& arquivo)
{
    const QString inicio = QStringLiteral("O arquivo de log %1 ").arg(arquivo);
    const qint64 tamanho = QFileInfo(arquivo).size();
    // Compared in bytes; the message shows whole megabytes by integer division, so a 25.5 MB file
    // reads "25 MB".
    if (tamanho > kLimiteLogMirva)
        throw ELogMirva(inicio + QStringLiteral("tem %1 MB e é grande demais para ser exibido (o limite é %2 MB). "
                                                "Gere os arquivos novamente para obter um log novo.")
                                     .arg(tamanho / (1024 * 1024))
                                     .arg(kLimiteLogMirva / (1024 * 1024)));
    try {
        cdsLog.LoadFromFile(arquivo);
    } catch (const std::exception& e) {
        throw ELogMirva(inicio + QStringLiteral("não pôde ser lido: ") + QString::fromUtf8(e.what()));
    }
    if (cdsLog.FieldDefs().empty())
        throw ELogMirva(inicio + QStringLiteral("não tem campos: não é um log de erros."));
    // Each of the four log fields must exist and be string or memo; extra fields are allowed.
    for (const TCampoLayout& campo : kLog) {
        const QString nome = QString::fromLatin1(campo.element);
        const TField* f = cdsLog.FindField(nome);
        if (!f)
            throw ELogMirva(inicio + QStringLiteral("não tem o campo %1: não é um log de erros.").arg(nome));
        if (f->DataType() != TFieldType::ftString && f->DataType() != TFieldType::ftMemo)
            throw ELogMirva(inicio + QStringLiteral("tem o campo %1 com um tipo que não é texto: não é um log de erros.")
                                         .arg(nome));
    }
}
