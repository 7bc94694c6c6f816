// The fiscal goals of the budget guidelines law, read from the goals file the
// planning module leaves in the exercise's data folder.
#include "uDm_Gerador2026.h"

#include "Exceptions.h"
#include "Ret.h"
#include "TrataErros.h"

#include <QFile>

// When CRIAR_ARQ refuses the file, the method returns before touching the table, so nothing is
// written for this step.
void TdmGerador2026::MetasFiscaisAnexoI(const TArquivoPlano& etapa)
{
    const QString arq = arquivoDa(etapa);
    if (!CRIAR_ARQ(Tipo_Arq, arq))
        return;
    TClientDataSet& t = tabelaDa(etapa);
    PreparaTabela(t);
    // The goal numbers 1 to 8, in the file's element order.
    static const char* const kMetas[] = {"metaReceitaAnual",  "receitaPrimaria",          "metaDespesaAnual",
                                         "despesaPrimaria",   "resultadoPrimario",        "resultadoNominal",
                                         "dividaPublicaConsolidada", "dividaConsolidadaLiquida"};
    const QString caminho = RetornaCaminho(QStringLiteral("D")) + QStringLiteral("LDOMETAS.XML");
    const QString correcao = QStringLiteral("Gere novamente o arquivo LDOMETAS.XML das metas fiscais da LDO no Módulo "
                                            "PPA/LDO e gere os arquivos outra vez.");
    // The single record is appended and every goal is preset to zero in V format with two
    // decimals, so a missing file, an unreadable file or an absent goal number still leaves a
    // value in each element.
    t.Append();
    for (const char* meta : kMetas)
        t.FieldByName(QLatin1String(meta)).SetAsString(Ret(u"V", QStringLiteral("0"), 2));

    if (!QFile::exists(caminho)) {
        // The court still gets the file; the zeros must not go unnoticed.
        LOG(QStringLiteral("I"),
            QStringLiteral("Arquivo ") + caminho + QStringLiteral(" não encontrado: as metas fiscais foram geradas com "
                                                                    "valores zerados."),
            correcao);
    } else {
        bool lido = true;
        try {
            CdsXML.Close();
            CdsXML.LoadFromFile(caminho);
            ExibeSQL(QStringLiteral("ARQUIVO: ") + caminho);
            CdsXML.SetIndexFieldNames(QStringLiteral("COD"));
            // Looking up COD and VCRRA here puts any failure to find them inside the try, where it
            // is logged and clears lido, instead of in the loop below.
            CdsXML.FieldByName(QStringLiteral("COD"));
            CdsXML.FieldByName(QStringLiteral("VCRRA"));
        } catch (const std::exception& e) {
            lido = false;
            LOG(QStringLiteral("E"),
                QStringLiteral("Arquivo ") + caminho + QStringLiteral(" não pôde ser lido: ") + QString::fromUtf8(e.what()),
                correcao);
        }
        // Runs only after a successful read; goal number n fills kMetas[n - 1], e.g. 5 fills
        // resultadoPrimario.
        for (int numero = 1; lido && numero <= int(std::size(kMetas)); ++numero) {
            // The first row of the number in the index's order holds the goal.
            for (CdsXML.First(); !CdsXML.Eof(); CdsXML.Next()) {
                // The trimmed COD must equal the plain decimal number, so a code written as "05"
                // would not match goal 5.
                if (CdsXML.FieldByName(QStringLiteral("COD")).AsString().trimmed() != QString::number(numero))
                    continue;
                const TValue valor = CdsXML.FieldByName(QStringLiteral("VCRRA")).Value();
                try {
                    AtribuiValorRegistro(t.FieldByName(QLatin1String(kMetas[numero - 1])), valor);
                } catch (const EConvertError&) {
                    LOG(QStringLiteral("E"),
                        QStringLiteral("A meta fiscal ") + QString::number(numero) +
                            QStringLiteral(" do arquivo LDOMETAS.XML não é um número: ") + valor.toString(),
                        correcao);
                }
                // Leaves after the first matching row even when its value failed to convert, so
                // that goal keeps its zero.
                break;
            }
        }
        // Drops the COD ordering set above; a load that failed can leave the dataset closed, hence
        // the check.
        if (CdsXML.Active())
            CdsXML.SetIndexFieldNames(QString());
    }
    t.Post();
    // A cancellation after posting returns without Fecha_arq, so the file is not closed out with
    // its record count.
    if (Cancelado())
        return;
    Fecha_arq(Tipo_Arq, arq, t.RecordCount(), t);
}
