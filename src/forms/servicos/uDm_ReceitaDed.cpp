/*
 * Loads the deductions whose reference code begins 9510, each with its stored court revenue code.
 * It also reads the court's code list from an XML file into two client datasets: the analytic
 * codes beginning 917, which check stored codes, and all codes beginning 917, for the picker. The
 * file is checked for presence, readability and its four text fields before it is filtered, and
 * any failure raises EArquivoCodigos. gravaDados copies the picker's current code into the current
 * deduction and writes it, in one transaction, to every row with the same revenue and reference
 * codes. It then reopens the deductions and returns to the same row.
 */
#include "uDm_ReceitaDed.h"

#include "Funcoes.h"
#include "PesquisaTexto.h"
#include "Transacao.h"
#include "TrataErros.h"

#include <QDir>
#include <QFileInfo>

using PesquisaTexto::Particao;

TdmReceitaDed::TdmReceitaDed(TFDConnection& conexao, TCadCli* cadCli, QString arquivoCodigos)
    : CdsRec(&conexao, QStringLiteral("CdsRec")), CdsLista(QStringLiteral("CdsLista")),
      cdsListaRec(QStringLiteral("cdsListaRec")), m_conexao(conexao), m_cadCli(cadCli), m_arquivo(std::move(arquivoCodigos))
{
    // An empty path falls back to the fixed file name in the folder RetornaCaminho returns for
    // "TD".
    if (m_arquivo.isEmpty())
        m_arquivo = RetornaCaminho(QStringLiteral("TD")) + QStringLiteral("MIRVA_RECEITAS_2013.XML");
    CdsRec.SetCachedUpdates(true);
}

void TdmReceitaDed::iniciaFormRec()
{
    CdsRec.Close();
    // Only revenue not flagged extra and codes marked valid; DISTINCT drops the repeats the joins
    // give when a revenue has several RECDIS rows.
    CdsRec.SetSQL(QStringLiteral("SELECT DISTINCT D.CODRE_REF, D.FICHA, D.CODRE, T.NOMRE, T.TIPO, T.NIVEL, D.COD_TCE "
                                 "FROM RECORC_DEDUCOES D INNER JOIN RECDIS R ON R.CODRE = D.CODRE "
                                 "INNER JOIN RECTAB T ON T.CODRE = D.CODRE "
                                 "WHERE (R.EXTRA = 'N') AND (SUBSTRING(D.CODRE_REF FROM 1 FOR 4) = '9510') AND "
                                 "(T.VALIDO = 'S')") +
                  Particao(m_cadCli, QStringLiteral("D")) + Particao(m_cadCli, QStringLiteral("R")) +
                  Particao(m_cadCli, QStringLiteral("T")) + QStringLiteral(" ORDER BY D.CODRE, D.CODRE_REF, D.FICHA"));
    CdsRec.Open();
    // Every column is kept out of the update first, so that COD_TCE alone is written and compared
    // on save.
    for (int i = 0; i < CdsRec.FieldCount(); ++i)
        CdsRec.Fields(i).SetProviderFlags(0);
    CdsRec.FieldByName(QStringLiteral("COD_TCE")).SetProviderFlags(pfInUpdate | pfInWhere);
    // True restricts this list to codes with TIPO 'A'.
    carregaCodigos(cdsListaRec, true);
}

void TdmReceitaDed::iniciaFormRecLista() { carregaCodigos(CdsLista, false); }

void TdmReceitaDed::carregaCodigos(TClientDataSet& lista, bool soAnaliticos)
{
    // Closed first, so a failed load never leaves the previous contents open.
    lista.Close();
    // The file comes from outside this program: whatever is wrong with it is
    // reported with its name, and never as a fault of the database.
    const QString inicio = QStringLiteral("O arquivo de códigos de receita %1 ").arg(QDir::toNativeSeparators(m_arquivo));
    // Checked before loading, so a missing path is reported as not found rather than as a read
    // error.
    if (!QFileInfo(m_arquivo).isFile())
        throw EArquivoCodigos(inicio + QStringLiteral("não foi encontrado."));
    try {
        lista.LoadFromFile(m_arquivo);
    } catch (const std::exception& e) {
        // Closed again, so nothing is left open after a failed load.
        lista.Close();
        throw EArquivoCodigos(inicio + QStringLiteral("não pôde ser lido: ") + QString::fromUtf8(e.what()));
    }
    // Each of the four columns the filter, index and picker read must exist and be string or memo.
    // For example, a file whose TIPO is numeric is refused with "tem o campo TIPO com um tipo que
    // não é texto".
    for (const char* campo : {"CODIGO", "DESCRICAO", "TIPO", "NIVEL"}) {
        const QString nome = QString::fromLatin1(campo);
        const TField* f = lista.FindField(nome);
        const char* falta = !f ? "não tem o campo %1"
                            : f->DataType() != TFieldType::ftString && f->DataType() != TFieldType::ftMemo
                                ? "tem o campo %1 com um tipo que não é texto"
                                : nullptr;
        if (falta) {
            lista.Close();
            throw EArquivoCodigos(inicio + QString::fromUtf8(falta).arg(nome) +
                                  QStringLiteral(": não é um arquivo de códigos de receita."));
        }
    }
    // CODIGO must begin with 917 and, for the check list, TIPO must be 'A'. A 917 code with TIPO
    // 'S' therefore appears only in the picker's list.
    lista.SetFilter([soAnaliticos](const TRecordView& r) {
        return r[QStringLiteral("CODIGO")].toString().startsWith(QLatin1String("917")) &&
               (!soAnaliticos || r[QStringLiteral("TIPO")].toString() == QLatin1String("A"));
    });
    lista.SetFiltered(true);
    // Indexed on CODIGO, so the list runs in code order.
    lista.SetIndexFieldNames(QStringLiteral("CODIGO"));
    lista.First();
}

bool TdmReceitaDed::confereLista()
{
    // A synthetic code ('S') is refused; true tells the caller not to save.
    if (CdsLista.FieldByName(QStringLiteral("TIPO")).AsString() == QLatin1String("S")) {
        MostraMensagem(QStringLiteral("Conta Sintética não pode ser Relacionada!"), TMsgDlgType::mtWarning, mbOK);
        return true;
    }
    return false;
}

bool TdmReceitaDed::CodigoValido(const QString& codigo) const
{
    // With the check list closed, as after a failed load, every code is accepted.
    if (!cdsListaRec.Active())
        return true;
    // Only the digits are looked up, so '9171.00.00' is searched as '91710000'.
    return cdsListaRec.Lookup(QStringLiteral("CODIGO"), {TValue(RetornaSomenteNumeros(codigo))});
}

void TdmReceitaDed::gravaDados()
{
    // Edited and posted in the cache first; the database write below reads this cached change.
    CdsRec.Edit();
    CdsRec.FieldByName(QStringLiteral("COD_TCE")).SetAsString(CdsLista.FieldByName(QStringLiteral("CODIGO")).AsString());
    CdsRec.Post();
    // Written by the deduction's revenue and reference codes, in one transaction.
    {
        TTransacao transacao(m_conexao);
        // Each posted, unsaved row is written by CODRE and CODRE_REF, not FICHA, so every ficha of
        // that deduction takes the same code.
        for (const auto& linha : CdsRec.ChangedRows()) {
            // Values come from the changed row's own buffer, by column position, not from the
            // current record.
            auto valor = [&](const char* campo) { return linha.values->at(size_t(CdsRec.FieldIndex(QLatin1String(campo)))); };
            m_conexao.ExecSQL(QStringLiteral("UPDATE RECORC_DEDUCOES SET COD_TCE = :COD_TCE WHERE CODRE = :CODRE AND "
                                             "CODRE_REF = :CODRE_REF") +
                                  Particao(m_cadCli, QString()),
                              {{QStringLiteral("COD_TCE"), valor("COD_TCE")},
                               {QStringLiteral("CODRE"), valor("CODRE")},
                               {QStringLiteral("CODRE_REF"), valor("CODRE_REF")}});
        }
        // Committed only after every changed row's update has run.
        transacao.Commit();
    }
    // Reached only after the commit, so a failure above leaves the change pending in the cache.
    CdsRec.CommitUpdates();
    // Other lines of the same deduction changed with it.
    const std::vector<TValue> chave{CdsRec.FieldByName(QStringLiteral("CODRE")).Value(),
                                    CdsRec.FieldByName(QStringLiteral("CODRE_REF")).Value(),
                                    CdsRec.FieldByName(QStringLiteral("FICHA")).Value()};
    // Reopened so that rows of the other fichas show the code just written.
    CdsRec.Close();
    CdsRec.Open();
    // The same flags as in iniciaFormRec, applied again to the reopened query.
    for (int i = 0; i < CdsRec.FieldCount(); ++i)
        CdsRec.Fields(i).SetProviderFlags(0);
    CdsRec.FieldByName(QStringLiteral("COD_TCE")).SetProviderFlags(pfInUpdate | pfInWhere);
    CdsRec.Locate(QStringLiteral("CODRE;CODRE_REF;FICHA"), chave);
}
