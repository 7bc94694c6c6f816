// The catalogue files of every remittance: the remittance header and the
// budget classification tables.
#include "uDm_Gerador2026.h"

#include "LayoutRegistro.h"

#include <QDate>

#include <algorithm>

// One record whatever the query returns: the frame is written out here.
std::vector<TConsultaArquivo> TdmGerador2026::MontaSQLInfoRemessa() const
{
    // Only one query is built here; InfoRemessa runs it and reads CGC from the row the query
    // stands on, then appends a single record whatever the row count.
    return {{QStringLiteral("SELECT B.EMPRESA, B.CGC FROM TABEMPRESA B ") + FiltraDB(QStringLiteral("B"), QStringLiteral("WHERE")) +
            QStringLiteral(" ORDER BY B.EMPRESA"),
        true}};
}

void TdmGerador2026::PoeCodigoRemessa(TRegistroArquivo& r)
{
    // The remittance element takes the month code as a two-wide integer, so "00" marks the budget
    // remittance and "01" to "12" the months, the same values the builders below branch on.
    r.Poe(r.Campo("remessa"), u"I", FMes, 2);
}

void TdmGerador2026::InfoRemessa(const TArquivoPlano& etapa)
{
    const QString arq = arquivoDa(etapa);
    // When the file cannot be created nothing is prepared, queried or logged.
    if (!CRIAR_ARQ(Tipo_Arq, arq))
        return;
    TClientDataSet& t = tabelaDa(etapa);
    PreparaTabela(t);
    SQL(MontaSQLInfoRemessa().front());
    // Checking for cancellation right after the query stops before any record is appended.
    if (Cancelado())
        return;
    // One record whether or not the entity was found: the court needs the
    // header, and a missing CNPJ is logged below.
    const bool temLinha = !qryGeral.IsEmpty();
    // With no entity row the CNPJ stays a null TValue; it is still written, and the check after
    // Post logs it.
    const TValue cgc = temLinha ? qryGeral.FieldByName(QStringLiteral("CGC")).Value() : TValue();
    // For the budget remittance both period dates are 1 January of the year, e.g. Ano "2026" gives
    // "01/01/2026" for start and end; other months use dtini and dtfim.
    const bool orcamento = FMes == QLatin1String("00");
    const QString inicioAno = QStringLiteral("01/01/") + Ano;
    // The column list is empty, so no element is copied from the query; each element is put by
    // hand between Append and Post.
    TRegistroArquivo r(*this, t, qryGeral, {});
    t.Append();
    r.Poe(r.Campo("idUnidadeGestora"), u"I", cgc, 14);
    PoeCodigoRemessa(r);
    r.Poe(r.Campo("exercicio"), u"I", Ano, 4);
    r.Poe(r.Campo("dataInicio"), u"D", orcamento ? inicioAno : dtini, 10);
    r.Poe(r.Campo("dataFim"), u"D", orcamento ? inicioAno : dtfim, 10);
    r.Poe(r.Campo("dataGeracao"), u"D", QDate::currentDate(), 10);
    // The system code is set as a string directly, without the kind and size formatting Poe
    // applies.
    r.Campo("sistema").SetAsString(QStringLiteral("05"));
    t.Post();
    // The check runs after Post, so the header is written even when the CNPJ is null or only
    // blanks, and the problem appears only in the log.
    if (cgc.isNull() || cgc.toString().trimmed().isEmpty())
        LOG(QStringLiteral("E"), QStringLiteral("O Campo CNPJ não foi encontrado!, Inválido!!!"),
            QStringLiteral("Entre no Módulo Contas, em \"Paramêtros\", \"Sistema\" acesse \"Informações da Entidade\"> "
                           "Clique em Alterar e Selecione o Campo \"Minha Entidade é\"!"));
    // The count passed here is always 1, since exactly one record is appended.
    Fecha_arq(Tipo_Arq, arq, t.RecordCount(), t);
}

std::vector<TConsultaArquivo> TdmGerador2026::MontaSQLOrgao() const
{
    // EMPRESA is selected a second time as ORGAO because the idOrgao element of the órgão file is
    // mapped from the ORGAO column.
    return {{QStringLiteral("SELECT B.EMPRESA, B.CGC, B.EMPRESA AS ORGAO, B.NOME FROM TABEMPRESA B ") +
                 FiltraDB(QStringLiteral("B"), QStringLiteral("WHERE")) + QStringLiteral(" ORDER BY B.EMPRESA")}};
}

void TdmGerador2026::Orgao(const TArquivoPlano& etapa)
{
    // No per-record callback: every element of this file comes from the mapped columns.
    geraArquivo(etapa, MontaSQLOrgao().front());
}

std::vector<TConsultaArquivo> TdmGerador2026::MontaSQLUnidade() const
{
    // The entity filter is joined with AND because every select below already has its own WHERE.
    const QString filtroA = FiltraDB(QStringLiteral("A"), QStringLiteral("AND"));
    // Units of the budget lines (the budget itself for "00").
    auto daTabela = [&](const char* tabela, const char* extra) {
        // The unit code is órgão and unit concatenated, e.g. órgão 02 with unit 01 gives 0201,
        // which fits the four-wide idUnidadeOrcamentaria.
        return QStringLiteral(
                   "SELECT DISTINCT A.EMPRESA AS CODORGAO, A.ORGAO || A.UNIDADE AS CODUNDORCAMENTARIA, C.NOME, "
                   "B.CGC AS CNPJ, C.CODAUDESP AS IDENTIFICADOR FROM ") +
            QLatin1String(tabela) + QStringLiteral(" A JOIN TABEMPRESA B ON B.EMPRESA = A.EMPRESA") +
            MesmoDB(QStringLiteral("B"), QStringLiteral("A")) +
            QStringLiteral(" JOIN TABUNIDADE C ON C.PODER = A.PODER AND C.ORGAO = A.ORGAO AND C.UNIDADE = A.UNIDADE") +
            MesmoDB(QStringLiteral("C"), QStringLiteral("A")) + QStringLiteral(" WHERE 1 = 1 ") + QLatin1String(extra) +
            filtroA;
    };
    QString texto;
    std::map<QString, TValue> params;
    // UNION removes rows repeated between the budget and plan sources, so a unit found in both
    // appears once.
    if (FMes == QLatin1String("00")) {
        texto = daTabela("DESORC", "") +
            // A plan action carries its own entity; the unit is reached by its key only.
            QStringLiteral(" UNION SELECT A.EMPRESA, C.ORGAO || C.UNIDADE, C.NOME, B.CGC, C.CODAUDESP "
                           "FROM PLA_PPAACOES A JOIN TABUNIDADE C ON C.PK_TABUNIDADE = A.FK_TABUNIDADE "
                           "JOIN TABEMPRESA B ON B.EMPRESA = A.EMPRESA") +
            MesmoDB(QStringLiteral("B"), QStringLiteral("A")) + QStringLiteral(" WHERE A.SITUACAO = 'A' ") + filtroA;
    } else if (FMes == QLatin1String("01")) {
        // January also carries the units of commitments from earlier years,
        // which may no longer exist in this year's budget. A commitment is of
        // an earlier year by its date, whatever its carry-over mark says.
        texto = daTabela("DESDIS", "AND A.EXTRA = 'N' ") +
            QStringLiteral(" UNION SELECT A.EMPRESA, C.ORGAO || C.UNIDADE, C.NOME, B.CGC, COALESCE(C.CODAUDESP, 1) "
                           "FROM DESDIS A JOIN DESPES D ON D.FICHA = A.FICHA") +
            MesmoDB(QStringLiteral("D"), QStringLiteral("A")) +
            QStringLiteral(" JOIN TABEMPRESA B ON B.EMPRESA = A.EMPRESA") +
            MesmoDB(QStringLiteral("B"), QStringLiteral("A")) +
            QStringLiteral(" JOIN TABUNIDADE C ON C.ORGAO || C.UNIDADE = SUBSTRING(D.CODLO_ANT FROM 3 FOR 4) "
                           "AND C.PODER <> A.PODER") +
            MesmoDB(QStringLiteral("C"), QStringLiteral("A")) +
            QStringLiteral(" WHERE A.EXTRA = 'S' AND D.ANO_RESTO IS NOT NULL AND D.TPEM <> 'RD' AND D.VADEM <> 0 "
                           "AND NOT EXISTS (SELECT 1 FROM DESPES R WHERE R.PKEMP = D.PKEMPA AND R.TPEM = 'RD') "
                           "AND EXTRACT(YEAR FROM D.DATAE) < :EXERCICIO ") +
            filtroA;
        // Ano becomes an integer, e.g. "2026" gives 2026, so only commitments dated 2025 or
        // earlier count. The carried units come from characters 3 to 6 of CODLO_ANT; rows are
        // dropped when TPEM is 'RD', VADEM is zero, or another DESPES row with TPEM 'RD' points at
        // this PKEMPA. A carried unit without identifier gets 1 from COALESCE, so it is written as
        // "01" and not logged.
        params[QStringLiteral("EXERCICIO")] = qint64(Ano.toInt());
    } else {
        // Other months take only the units of budget lines whose EXTRA is 'N'.
        texto = daTabela("DESDIS", "AND A.EXTRA = 'N' ");
    }
    // Rows are ordered by órgão, then unit code; the parameter map is filled only in January.
    return {{texto + QStringLiteral(" ORDER BY 1, 2"), false, params}};
}

void TdmGerador2026::Unidade(const TArquivoPlano& etapa)
{
    // The outer lambda looks up the columns and the output field once and returns the closure that
    // fills them; the closure holds references to those fields and to r, so they must outlive its
    // use.
    geraArquivo(etapa, MontaSQLUnidade().front(),
                [this](TRegistroArquivo& r) {
                    const TField& orgao = r.Coluna("CODORGAO");
                    const TField& unidade = r.Coluna("CODUNDORCAMENTARIA");
                    const TField& identificador = r.Coluna("IDENTIFICADOR");
                    TField& campo = r.Campo("identificador");
                    return [this, &r, &orgao, &unidade, &identificador, &campo] {
                        // A null identifier becomes 0 and is padded to two digits, e.g. 3 gives
                        // "03" and null gives "00".
                        const int numero = identificador.IsNull() ? 0 : identificador.AsInteger();
                        r.Poe(campo, u"I", QStringLiteral("%1").arg(numero, 2, 10, QLatin1Char('0')), 2);
                        // The blank check uses the text, not the number, so an identifier of only
                        // spaces is logged too, even though it was written as "00".
                        if (identificador.IsNull() || identificador.AsString().trimmed().isEmpty())
                            LOG(QStringLiteral("E"),
                                QStringLiteral("Identificador da Unidade Orçamentária ") + orgao.AsString() +
                                    unidade.AsString() + QStringLiteral(" ") + QStringLiteral("deverá ser informado!!!"),
                                QStringLiteral("Entre no Módulo RER-UR, clique no botão \"Tipo Unid.Orçam.\" e efetue o acerto."));
                    };
                });
}

std::vector<TConsultaArquivo> TdmGerador2026::MontaSQLFuncao() const
{
    const QString filtroA = FiltraDB(QStringLiteral("A"), QStringLiteral("AND"));
    QString texto;
    std::map<QString, TValue> params;
    // The plan-action select joins the entity with LEFT JOIN, so an action whose entity is not
    // found still lists its function, with a null CGC.
    if (FMes == QLatin1String("00")) {
        texto = QStringLiteral("SELECT A.EMPRESA, B.CGC AS CODUNDGESTORA, C.FUNCAO AS CODFUNCAO, C.NOME FROM DESORC A "
                               "JOIN TABEMPRESA B ON B.EMPRESA = A.EMPRESA") +
            MesmoDB(QStringLiteral("B"), QStringLiteral("A")) +
            QStringLiteral(" JOIN TABFUNCAO C ON C.FUNCAO = A.FUNCAO") +
            MesmoDB(QStringLiteral("C"), QStringLiteral("A")) + QStringLiteral(" WHERE 1 = 1 ") + filtroA +
            // A plan action carries its own entity, whatever its law says.
            QStringLiteral(" UNION SELECT A.EMPRESA, B.CGC, C.FUNCAO, C.NOME FROM PLA_PPAACOES A "
                           "JOIN TABFUNCAO C ON C.PK_TABFUNCAO = A.FK_TABFUNCAO "
                           "LEFT JOIN AUTORCAM U ON U.PK_AUTORCAM = A.FK_AUTORCAM "
                           "LEFT JOIN TABEMPRESA B ON B.EMPRESA = A.EMPRESA") +
            MesmoDB(QStringLiteral("B"), QStringLiteral("A")) + QStringLiteral(" WHERE A.SITUACAO = 'A' ") + filtroA;
    } else {
        // Every function of the budget lines, reported under the chosen entity.
        texto = QStringLiteral("SELECT DISTINCT CAST(:EMPRESA AS INTEGER) AS EMPRESA, B.CGC AS CODUNDGESTORA, "
                               "C.FUNCAO AS CODFUNCAO, C.NOME FROM DESDIS A "
                               "JOIN TABFUNCAO C ON C.FUNCAO = A.FUNCAO") +
            MesmoDB(QStringLiteral("C"), QStringLiteral("A")) +
            QStringLiteral(" LEFT JOIN TABEMPRESA B ON B.EMPRESA = :EMPRESA") +
            MesmoDB(QStringLiteral("B"), QStringLiteral("A")) + QStringLiteral(" WHERE 1 = 1 ") + filtroA;
        // The chosen entity fills both the EMPRESA column and the CGC join, so every function
        // carries that entity's CNPJ whichever entity owns the budget line; DISTINCT then leaves
        // one row per function.
        params[QStringLiteral("EMPRESA")] = EntidadeParam();
    }
    // Ordered by function code; in the budget remittance a function used by two entities stays as
    // two rows, since UNION only merges identical rows.
    return {{texto + QStringLiteral(" ORDER BY 3"), true, params}};
}

void TdmGerador2026::Funcao(const TArquivoPlano& etapa)
{
    geraArquivo(etapa, MontaSQLFuncao().front());
}

std::vector<TConsultaArquivo> TdmGerador2026::MontaSQLSubFuncao() const
{
    const QString filtroA = FiltraDB(QStringLiteral("A"), QStringLiteral("AND"));
    auto daTabela = [&](const char* tabela) {
        return QStringLiteral("SELECT C.SUBFUNCAO AS CODSUBFUNCAO, C.NOME FROM ") + QLatin1String(tabela) +
            QStringLiteral(" A JOIN TABSUBFUNCAO C ON C.SUBFUNCAO = A.SUBFUNCAO") +
            MesmoDB(QStringLiteral("C"), QStringLiteral("A")) + QStringLiteral(" WHERE 1 = 1 ") + filtroA;
    };
    const QString texto =
        FMes == QLatin1String("00")
            ? daTabela("DESORC") +
                  QStringLiteral(" UNION SELECT C.SUBFUNCAO, C.NOME FROM PLA_PPAACOES A "
                                 "JOIN TABSUBFUNCAO C ON C.PK_TABSUBFUNCAO = A.FK_TABSUBFUNCAO WHERE A.SITUACAO = 'A' ") +
                  filtroA
            : daTabela("DESDIS") + QStringLiteral(" GROUP BY 1, 2");
    // Only the SQL text is given; the other members keep their defaults.
    return {{texto + QStringLiteral(" ORDER BY 1")}};
}

void TdmGerador2026::SubFuncao(const TArquivoPlano& etapa)
{
    geraArquivo(etapa, MontaSQLSubFuncao().front());
}

std::vector<TConsultaArquivo> TdmGerador2026::MontaSQLPrograma() const
{
    const QString filtroA = FiltraDB(QStringLiteral("A"), QStringLiteral("AND"));
    // One column list serves every select, which keeps the three sides of the budget UNION alike
    // in count and order.
    const QString colunas = QStringLiteral("SELECT C.PROGRAMA AS CODPROGRAMA, C.NOME, C.PUBLICO AS PUBLICOALVO FROM ");
    auto daTabela = [&](const char* tabela) {
        return colunas + QLatin1String(tabela) + QStringLiteral(" A JOIN TABPROGRAMA C ON C.PROGRAMA = A.PROGRAMA") +
            MesmoDB(QStringLiteral("C"), QStringLiteral("A")) + QStringLiteral(" WHERE 1 = 1 ") + filtroA;
    };
    // Plan actions and plan indicators reach their programme through the plan's programme.
    auto doPlano = [&](const char* tabela) {
        return colunas + QLatin1String(tabela) +
               QStringLiteral(" A JOIN PLA_PPAPROG D ON D.PK_PLA_PPAPROG = A.FK_PLA_PPAPROG "
                              "JOIN TABPROGRAMA C ON C.PK_TABPROGRAMA = D.FK_TABPROGRAMA WHERE A.SITUACAO = 'A' ") +
               filtroA;
    };
    // The budget remittance gathers programmes from budget lines, plan actions and plan
    // indicators; monthly files group the budget lines by all three columns to drop repeats.
    const QString texto = FMes == QLatin1String("00")
                              ? daTabela("DESORC") + QStringLiteral(" UNION ") + doPlano("PLA_PPAACOES") +
                                    QStringLiteral(" UNION ") + doPlano("PLA_PPAINDICADOR")
                              : daTabela("DESDIS") + QStringLiteral(" GROUP BY 1, 2, 3");
    return {{texto + QStringLiteral(" ORDER BY 1")}};
}

void TdmGerador2026::Programa(const TArquivoPlano& etapa)
{
    // A layout whose programme record carries the objective wants it filled
    // as well; each empty text is a problem of its own.
    const TTabelaLayout* layout = LayoutDaTabela(Tabelas(), etapa.tabela);
    const bool comObjetivo = layout && std::ranges::any_of(layout->fields, [](const TCampoLayout& c) {
        return qstrcmp(c.element, "objetivo") == 0;
    });
    geraArquivo(etapa, MontaSQLPrograma().front(), [this, comObjetivo](TRegistroArquivo& r) {
        const TField& codigo = r.Coluna("CODPROGRAMA");
        // The objective field is looked up only when the layout has that element; otherwise the
        // pointer stays null and its check is skipped.
        const TField* objetivo = comObjetivo ? &r.Campo("objetivo") : nullptr;
        const TField& publico = r.Campo("publicoAlvo");
        return [this, &codigo, objetivo, &publico] {
            const QString correcao =
                QStringLiteral("Entre no Módulo PPA/LDO, clique no Menu Tabelas Auxiliares > 05 - Programas.");
            // Both checks are independent, so a programme with neither text gives two log entries;
            // a text of only spaces is not empty here and is not logged.
            if (objetivo && objetivo->AsString().isEmpty())
                LOG(QStringLiteral("I"), QStringLiteral("Objetivo do Programa ") + codigo.AsString() + QStringLiteral(" vazio!!!"),
                    correcao);
            if (publico.AsString().isEmpty())
                LOG(QStringLiteral("I"), QStringLiteral("Público Alvo do Programa ") + codigo.AsString() + QStringLiteral(" vazio!!!"),
                    correcao);
        };
    });
}

std::vector<TConsultaArquivo> TdmGerador2026::MontaSQLAcaoOrcamentaria() const
{
    const QString filtroA = FiltraDB(QStringLiteral("A"), QStringLiteral("AND"));
    // The entity type wins over the action type: entity TIPO 8 gives '01' whatever C.TIPO is;
    // otherwise action TIPO 1, 2 and 3 give '03', '04' and '05', and any other value, null
    // included, gives '03'.
    const QString colunas = QStringLiteral(
        "SELECT C.PROJATIV AS CODPROJATIVIDADE, CASE WHEN B.TIPO = 8 THEN '01' WHEN C.TIPO = 1 THEN '03' "
        "WHEN C.TIPO = 2 THEN '04' WHEN C.TIPO = 3 THEN '05' ELSE '03' END AS IDENTIFICADOR, C.NOME FROM ");
    auto daTabela = [&](const char* tabela) {
        return colunas + QLatin1String(tabela) + QStringLiteral(" A JOIN TABPROJATIV C ON C.PROJATIV = A.PROJATIV") +
            MesmoDB(QStringLiteral("C"), QStringLiteral("A")) +
            QStringLiteral(" JOIN TABEMPRESA B ON B.EMPRESA = A.EMPRESA") +
            MesmoDB(QStringLiteral("B"), QStringLiteral("A")) + QStringLiteral(" WHERE 1 = 1 ") + filtroA;
    };
    QString texto;
    if (FMes == QLatin1String("00")) {
        // The entity join on plan actions is a LEFT JOIN, so when no entity matches B.TIPO is null
        // and the identifier falls through to the action type.
        texto = daTabela("DESORC") + QStringLiteral(" UNION ") + colunas +
            QStringLiteral("PLA_PPAACOES A JOIN TABPROJATIV C ON C.PK_TABPROJATIV = A.FK_TABPROJATIV "
                           "LEFT JOIN AUTORCAM U ON U.PK_AUTORCAM = A.FK_AUTORCAM "
                           "LEFT JOIN TABEMPRESA B ON B.EMPRESA = A.EMPRESA") +
            MesmoDB(QStringLiteral("B"), QStringLiteral("A")) + QStringLiteral(" WHERE A.SITUACAO = 'A' ") + filtroA;
    } else {
        // Commitments carried from earlier years keep the action they had then.
        texto = daTabela("DESDIS") + QStringLiteral(" UNION ") + colunas +
            QStringLiteral("DESPES D JOIN DESDIS A ON A.FICHA = D.FICHA") +
            MesmoDB(QStringLiteral("A"), QStringLiteral("D")) +
            QStringLiteral(" JOIN TABPROJATIV C ON C.PROJATIV = SUBSTRING(D.CFPRO_ANT FROM 13 FOR 4)") +
            MesmoDB(QStringLiteral("C"), QStringLiteral("D")) +
            QStringLiteral(" JOIN TABEMPRESA B ON B.EMPRESA = A.EMPRESA") +
            MesmoDB(QStringLiteral("B"), QStringLiteral("A")) + QStringLiteral(" WHERE D.ANO_RESTO IS NOT NULL ") +
            filtroA;
    }
    // The monthly second select takes the action from characters 13 to 16 of CFPRO_ANT on
    // commitments with ANO_RESTO set; an action reached under entities of different TIPO can
    // appear with two identifiers.
    return {{texto + QStringLiteral(" ORDER BY 1, 2")}};
}

void TdmGerador2026::AcaoOrcamentaria(const TArquivoPlano& etapa)
{
    geraArquivo(etapa, MontaSQLAcaoOrcamentaria().front());
}

std::vector<TConsultaArquivo> TdmGerador2026::MontaSQLRubricaDespesa() const
{
    // The expense items are the court's catalogue, one list for every
    // client of the database: the table has no partition column.
    return {{QStringLiteral("SELECT REPLACE(C.CATECSUB, '.', '') AS RUBRICA, C.CATECSUB, C.NOME, C.TIPO_CAT "
                                "FROM TABCATEC_SUB C WHERE C.VALIDO = 'S' ORDER BY C.CATECSUB")}};
}

void TdmGerador2026::RubricaDespesa(const TArquivoPlano& etapa)
{
    geraArquivo(etapa, MontaSQLRubricaDespesa().front(),
                [this](TRegistroArquivo& r) {
                    const TField& catecsub = r.Coluna("CATECSUB");
                    TField& nivel = r.Campo("numeroNivel");
                    // The setting is read once per file and copied into the closure, so every
                    // record uses the same value.
                    const bool oitavoGrupo = OitavoGrupoDaRubricaENivel();
                    return [&r, &catecsub, &nivel, oitavoGrupo] {
                        // The level is derived from the dotted code, not the stripped one, and
                        // written as a two-wide integer.
                        r.Poe(nivel, u"I", NIVEL_REUBRICA_DESPESA(catecsub.AsString(), oitavoGrupo), 2);
                    };
                });
}
