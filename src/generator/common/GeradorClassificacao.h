#pragma once
#include "GeradorBase.h"

// The classification code routines every layout era shares: code levels,
// revenue code lookups, the revenue codes list, document-number parts, the
// deduction operation kinds and the trial-balance account list.
class TGeradorClassificacao : public TGeradorBase {
public:
    static QString NIVEL_RECEITA(const QString& CONTA);
    // The level of a dotted expense-item code. With `oitavoGrupo` the
    // eighth group is level "08" and the ninth "09"; without, the ninth is
    // "08" and the eighth no level.
    static QString NIVEL_REUBRICA_DESPESA(const QString& CONTA, bool oitavoGrupo = false);
    static QString RETORNA_TIPO_OPERACAO_RECEITA(const QString& referencia);
    // The same kind as SQL, of the first two characters of the text `codigo`
    // (a deduction reference, or the code of the line a withheld entry was
    // received on); `outra` where they name no deduction kind.
    static QString TipoOperacaoReceitaSQL(const QString& codigo, const QString& outra);
    // Sets qryVer's filter to the analytic codes under CONTA's prefix of that
    // level (the filter stays on); true when there is one. A level outside 1
    // to 11 takes every analytic code; a level that is not a number raises
    // EConvertError.
    bool SINTETICA_COM_FILHOS(const QString& CONTA, const QString& NIVEL);
    QString RETORNA_NOME_RECEITA(const QString& CONTA);
    QString RETORNA_TIPO_RECEITA(const QString& CONTA);
    // The revenue codes of this client, imported codes resolved, in qryVer.
    void CarregaContasReceita();
    QString RETORNA_MES_NEMPG(const QString& mes) const;
    QString RETORNA_ANO_NEMPG(const QString& ano) const;
    // The document number of a commitment, as the commitment file writes it
    // and every file that names the commitment repeats it: its year and month
    // as the client's numbering mode keeps them, then the number in seven
    // digits at least, through Ret "I" of 13.
    QString NumeroEmpenho(const TValue& ano, const TValue& mes, const TValue& numero) const;
    // A whole number in `digitos` places, left-filled with zeros; a null number
    // is all zeros. A value that is not a whole number keeps only its digits.
    static QString NumeroComZeros(const TValue& numero, int digitos);
    // A record's commitment number (element numeroEmpenho) and the query
    // columns it is made of, found once per file.
    struct TNumeroEmpenho {
        const TField& numero;
        const TField& ano;
        const TField& mes;
        TField& campo;
        explicit TNumeroEmpenho(TRegistroArquivo& r, const char* colunaNumero = "NUMEMPENHO")
            : numero(r.Coluna(colunaNumero)), ano(r.Coluna("ANOEMPENHO")), mes(r.Coluna("MESEMPENHO")),
              campo(r.Campo("numeroEmpenho"))
        {
        }
        void Poe(const TGeradorClassificacao& g) const
        {
            campo.SetAsString(g.NumeroEmpenho(ano.Value(), mes.Value(), numero.Value()));
        }
    };
    Currency arredonda_negativo(Currency valor, int decimal) const;
    // The accounts the trial balance has written, read by the financial assets.
    void CriaListaContaContabil();
    void AdicionaContaContabil(const QString& conta);
    bool ExisteContaContabil(const TDataSet& query) const;
    void FechaListaContaContabil();

    TFDQuery qryRec;
    TFDQuery qryVer;
    TClientDataSet CdsBalanceteVerificacaoContaContabil{QStringLiteral("CdsBalanceteVerificacaoContaContabil")};
    // Document-number mode of the client, read by each run: "M", "N" or other.
    QString MIRVA_NEMPG_ENVIO;

protected:
    TGeradorClassificacao(TDM& dm, const TRegrasEra& regras);
    // Reads the client's document-number mode; every era's run does it first.
    void LeModoNumeracao();
    // The revenue code a RECTAB row `a` stands for (`z`: the row's synthetic
    // origin, left-joined), as SQL.
    QString CodigoReceitaResolvido(const QString& a, const QString& z) const;
    // SQL condition: row `a` is imported, or `codigo` is a code of the suite's
    // own whose origin is an imported synthetic code.
    QString ReceitaImportada(const QString& a, const QString& codigo) const;
    // The forecast deductions of the client's partition as a derived table
    // `rd`, one row per revenue code (CODRE) and operation kind (TIPO_DEDUCAO,
    // as TipoOperacaoReceitaSQL with `outra` gives it): a deduction file keys
    // its records by account and kind, so references of one kind are one
    // record. CODRE_REF is the first of the kind's two-character references,
    // VALOR the sum of their amounts. Only references beginning "9", and of
    // them those that `condicao` keeps (introduced by AND, on the deduction
    // row, which is named `rd` inside as well).
    QString DeducoesPorTipo(const QString& rd, const QString& outra, const QString& condicao = {}) const;
    // SQL condition, introduced by AND: the withheld entry `re` (a row of
    // RECEIT) is of the operation kind `tipo` (SQL), the kind of the code of
    // its own line (FICHA) as TipoOperacaoReceitaSQL with `outra` gives it
    // (`outra` as well when the line is gone).
    QString RetidoNoTipo(const QString& re, const QString& tipo, const QString& outra) const;
    // The withheld entries (rows of RECEIT with a FICHADEDUZ) of the client's
    // partition as a derived table `alias`, one row per revenue code they
    // were withheld from (CODRE, the code of the FICHADEDUZ line) and
    // operation kind of their own lines (TIPO_DEDUCAO, as RetidoNoTipo gives
    // it): CODRE_REF is the first two characters of the kind's line codes,
    // VALOR the withheld sum as a deduction (negative). `condicao`, introduced
    // by AND, keeps the entries: RE is the entry, LR the line withheld from.
    QString RetidosPorTipo(const QString& alias, const QString& outra, const QString& condicao) const;
    // SQL condition, introduced by AND: a forecast deduction of the client's
    // partition, whichever entity's, names the revenue code of row `a`.
    QString DeducaoNomeada(const QString& a) const;

private:
    // The code of the line (FICHA) of the withheld entry `re` as a scalar
    // subquery, NULL when the line is gone.
    QString LinhaDoRetido(const QString& re) const;
    // The query of the revenue code lookups, opened at its first use.
    void abreQryRec();
};
