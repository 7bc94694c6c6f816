// The multi-year plan files: the planned actions and their goals, the
// programmes' objectives, the planned indicators, and at the year's end the
// goals and indicators achieved.
#include "uDm_Gerador2026.h"

#include "Construtores.h"

#include "BaseDados.h"
#include "Ret.h"

using namespace Construtores;

namespace {
// Looks a query column up by a Latin-1 name; it sits in this file's anonymous namespace, so it has
// internal linkage and does not clash with the same helper in other files.
const TField& coluna(const TDataSet& q, const char* nome)
{
    return q.FieldByName(QString::fromLatin1(nome));
}

// A programme's objective has no key of its own: it is known by the last
// three characters of the programme's key (the whole key when shorter; a
// substring from before the first character would fail on short keys).
const QString kIdObjetivo = QStringLiteral("RIGHT(CAST(C.PK_TABPROGRAMA AS VARCHAR(30)), 3)");

// The twelve monthly indices of an execution row, missing months as zero.
QString somaMeses(const QString& alias)
{
    // For alias D this builds SUM(COALESCE(D.INDICEJAN, 0) + ... + COALESCE(D.INDICEDEZ, 0));
    // without the COALESCE one null month would make that row's addition null and SUM would skip
    // the whole row.
    QStringList meses;
    for (const char* mes : {"JAN", "FEV", "MAR", "ABR", "MAI", "JUN", "JUL", "AGO", "SET", "OUT", "NOV", "DEZ"})
        meses << QStringLiteral("COALESCE(%1.INDICE%2, 0)").arg(alias, QLatin1String(mes));
    return QStringLiteral("SUM(") + meses.join(QStringLiteral(" + ")) + QLatin1Char(')');
}
} // namespace

int TdmGerador2026::ExercicioCliente() const
{
    // The client record's exercise is used over Ano when dm.CadCli is set; QString::toInt gives 0
    // for text that is not a number.
    return dm.CadCli ? dm.CadCli->Exercicio().toInt() : Ano.toInt();
}

std::vector<TConsultaArquivo> TdmGerador2026::MontaSQLPPA() const
{
    QString metas;
    // For k = 2 this adds META2_FINAL as METAFISICA2ANO and ANO2_FINAL as METAFINANCEIRA2ANO, with
    // null goals read as 0.
    for (int k = 1; k <= 4; ++k)
        metas += QStringLiteral(", COALESCE(Acao.META%1_FINAL, 0) AS METAFISICA%1ANO, COALESCE(Acao.ANO%1_FINAL, 0) AS "
                                "METAFINANCEIRA%1ANO")
                     .arg(k);
    // The joins are all inner, so an action lacking any joined row (indicator, function,
    // subfunction, programme, unit, project or entity) is left out of the file, even where that
    // table supplies no column.
    const QString sql =
        QStringLiteral("SELECT Acao.EMPRESA, Acao.EMPRESA AS CODORGAO, CadLocal.ORGAO || CadLocal.UNIDADE AS "
                       "CODUNDORCAMENTARIA, Prog.PROGRAMA AS CODPROGRAMA, ProjAtiv.PROJATIV AS CODPROJATIVIDADE") +
        metas +
        QStringLiteral(" FROM PLA_PPA_LISTA_ACOES('I', '') Acao "
                       "JOIN PLA_PPAACOES PA ON PA.PK_PLA_PPAACOES = Acao.PK_PLA_PPAACOES "
                       "JOIN PLA_PPAPROG PP ON PP.PK_PLA_PPAPROG = PA.FK_PLA_PPAPROG "
                       "JOIN PLA_PPACADINDICADOR Ind ON Ind.PK_PLA_PPACADINDICADOR = Acao.FK_PLA_PPACADINDICADOR "
                       "JOIN TABPROGRAMA Prog ON Prog.PK_TABPROGRAMA = PP.FK_TABPROGRAMA "
                       "JOIN TABPROJATIV ProjAtiv ON ProjAtiv.PK_TABPROJATIV = Acao.FK_TABPROJATIV "
                       "JOIN TABUNIDADE CadLocal ON CadLocal.PK_TABUNIDADE = Acao.FK_TABUNIDADE "
                       "JOIN TABFUNCAO Func ON Func.PK_TABFUNCAO = Acao.FK_TABFUNCAO "
                       "JOIN TABSUBFUNCAO SubFunc ON SubFunc.PK_TABSUBFUNCAO = Acao.FK_TABSUBFUNCAO "
                       "JOIN TABEMPRESA Emp ON Emp.EMPRESA = Acao.EMPRESA") +
        MesmoDB(QStringLiteral("Emp"), QStringLiteral("Acao")) +
        QStringLiteral(" WHERE (Acao.PK_PLA_PPAACOES IS NOT NULL)") +
        FiltraDB(QStringLiteral("Acao"), QStringLiteral("AND")) +
        QStringLiteral(" ORDER BY CODPROGRAMA, CODPROJATIVIDADE, CODUNDORCAMENTARIA");
    return {{sql, true}};
}

void TdmGerador2026::PPA(const TArquivoPlano& etapa)
{
    // The outer lambda looks the columns and fields up once and hands back the closure; the
    // closure keeps references to those fields, so it reads the values of whatever row they hold
    // when it runs.
    geraArquivo(etapa, MontaSQLPPA().front(), [this](TRegistroArquivo& r) {
        struct Ano {
            const TField& fisica;
            const TField& financeira;
        };
        // Each year pairs its physical goal with its financial one; the vector is captured by
        // value below because it is local to this lambda and gone once the lambda returns.
        const std::vector<Ano> anos = {{r.Coluna("METAFISICA1ANO"), r.Coluna("METAFINANCEIRA1ANO")},
                                       {r.Coluna("METAFISICA2ANO"), r.Coluna("METAFINANCEIRA2ANO")},
                                       {r.Coluna("METAFISICA3ANO"), r.Coluna("METAFINANCEIRA3ANO")},
                                       {r.Coluna("METAFISICA4ANO"), r.Coluna("METAFINANCEIRA4ANO")}};
        const TField& programa = r.Coluna("CODPROGRAMA");
        const TField& acao = r.Coluna("CODPROJATIVIDADE");
        TField& fisicaTotal = r.Campo("metaFisicaTotal");
        TField& financeiraTotal = r.Campo("metaFinanceiraTotal");
        TField& unidade = r.Campo("unidadeMedida");
        return [this, anos, &programa, &acao, &fisicaTotal, &financeiraTotal, &unidade] {
            // Totals are summed over the four years, e.g. physical goals 10, 20, 0 and 5 give a
            // metaFisicaTotal of 35.
            Currency fisica, financeira;
            for (const Ano& a : anos) {
                fisica += a.fisica.AsCurrency();
                financeira += a.financeira.AsCurrency();
            }
            AtribuiValorRegistro(fisicaTotal, fisica);
            AtribuiValorRegistro(financeiraTotal, financeira);
            // unidadeMedida is written as 01 for every action.
            unidade.SetAsString(QStringLiteral("01"));
            // A year with money but no physical goal is not a plan the court accepts.
            for (int k = 1; k <= int(anos.size()); ++k) {
                const Ano& a = anos[size_t(k - 1)];
                // For year 3 with a physical goal of 0 and 1500 of money, this logs an error
                // naming Ano 3; the check only logs and leaves the totals already set untouched.
                if (a.fisica.AsCurrency() == Currency() && a.financeira.AsCurrency() > Currency())
                    LOG(QStringLiteral("E"),
                        QStringLiteral("Programa: ") + programa.AsString() + QStringLiteral(" ") +
                            QStringLiteral("ProjetoAtiv: ") + acao.AsString() + QStringLiteral(" - ") +
                            QStringLiteral("Se o Campo \"Meta\" para o Ano %1 for Igual a Zero ou Vázio, Não poderá haver "
                                           "Valor no Campo \"Valor\" para o ano %1!, Inválido!!!")
                                .arg(k),
                        QStringLiteral("Entre no Módulo PPA/LDO, em \"Programas PPA\" acesse \"Programas\"> Preencha os "
                                       "Campo Necessários!"));
            }
        };
    });
}

std::vector<TConsultaArquivo> TdmGerador2026::MontaSQLObjetivoPPA() const
{
    // The objective's id comes from kIdObjetivo, e.g. a programme key 12345 gives 345 and a key 7
    // gives 7.
    const QString colunas = QStringLiteral("SELECT DISTINCT ") + kIdObjetivo +
                            QStringLiteral(" AS IDOBJETIVO, C.PROGRAMA AS CODPROGRAMA, C.OBJETIVO ");
    // Each plan table contributes the programmes of its rows with SITUACAO 'A'; FiltraDB gets AND
    // because the WHERE is already open.
    auto doPlano = [&](const char* tabela) {
        return colunas + QStringLiteral("FROM ") + QLatin1String(tabela) +
               QStringLiteral(" A INNER JOIN PLA_PPAPROG D ON D.PK_PLA_PPAPROG = A.FK_PLA_PPAPROG "
                              "INNER JOIN TABPROGRAMA C ON C.PK_TABPROGRAMA = D.FK_TABPROGRAMA "
                              "LEFT JOIN AUTORCAM U ON U.PK_AUTORCAM = A.FK_AUTORCAM WHERE (A.SITUACAO = 'A') ") +
               FiltraDB(QStringLiteral("A"), QStringLiteral("AND"));
    };
    // The budget's expense lines join programmes by code rather than key and have no WHERE of
    // their own, so FiltraDB opens one; UNION drops rows repeated across the three sources, and
    // ORDER BY 2, 1 sorts by programme, then objective id.
    const QString sql = colunas + QStringLiteral("FROM DESORC A INNER JOIN TABPROGRAMA C ON C.PROGRAMA = A.PROGRAMA") +
        MesmoDB(QStringLiteral("C"), QStringLiteral("A")) + FiltraDB(QStringLiteral("A"), QStringLiteral("WHERE")) +
        QStringLiteral(" UNION ") + doPlano("PLA_PPAACOES") + QStringLiteral(" UNION ") + doPlano("PLA_PPAINDICADOR") +
        QStringLiteral(" ORDER BY 2, 1");
    return {{sql}};
}

void TdmGerador2026::ObjetivoPPA(const TArquivoPlano& etapa)
{
    geraArquivo(etapa, MontaSQLObjetivoPPA().front(), [this](TRegistroArquivo& r) {
        const TField& programa = r.Coluna("CODPROGRAMA");
        const TField& descricao = r.Campo("descricaoObjetivo");
        return [this, &programa, &descricao] {
            if (descricao.AsString().isEmpty())
                LOG(QStringLiteral("I"), QStringLiteral("Objetivo do Programa ") + programa.AsString() + QStringLiteral(" vazio!!!"),
                    QStringLiteral("Entre no Módulo PPA/LDO, clique no Menu Tabelas Auxiliares > 05 - Programas."));
        };
    });
}

QString TdmGerador2026::MontaSQLIndicadoresPPA(bool alcancados) const
{
    // The plan cycle's years; a second cycle must not end the run, so the newest counts.
    QString anos;
    // Each PPAANOk takes ANOk from the cycle with the highest ANO1, cast to INTEGER so
    // IndicadorAlcancadoPPA can compare it with the exercise number.
    for (int k = 1; k <= 4; ++k)
        anos += QStringLiteral(", CAST((SELECT FIRST 1 CI.ANO%1 FROM PLA_CICLOPPA CI").arg(k) +
                FiltraDB(QStringLiteral("CI"), QStringLiteral("WHERE")) +
                QStringLiteral(" ORDER BY CI.ANO1 DESC) AS INTEGER) AS PPAANO%1").arg(k);
    const QString de = QStringLiteral(
        " FROM PLA_PPA_LISTA_METAS('I', '') LM "
        "INNER JOIN PLA_PPAINDICADOR A ON A.PK_PLA_PPAINDICADOR = LM.PK_PLA_PPAINDICADOR "
        "INNER JOIN AUTORCAM B ON B.PK_AUTORCAM = LM.FK_AUTORCAM "
        "INNER JOIN PLA_PPAPROG P ON P.PK_PLA_PPAPROG = LM.FK_PLA_PPAPROG "
        "INNER JOIN TABPROGRAMA C ON C.PK_TABPROGRAMA = P.FK_TABPROGRAMA "
        "INNER JOIN PPA_CADUNIMEDIDA UM ON UM.PK_PPA_CADUNIMEDIDA = LM.FK_PPA_CADUNIMEDIDA ");
    // Only goals whose AUTORCAM row has TIPOLEI 'PPA' are read, in both the planned and the
    // achieved query.
    const QString onde = QStringLiteral("WHERE B.TIPOLEI = 'PPA' ") + FiltraDB(QStringLiteral("LM"), QStringLiteral("AND"));
    const QString chaves = QStringLiteral("SELECT LM.NUMINDMOV AS IDINDICADOR, ") + kIdObjetivo +
                           QStringLiteral(" AS IDOBJETIVO, C.PROGRAMA AS CODPROGRAMA");
    // The achieved query left-joins the execution rows, so an indicator with none still appears
    // with VALOR_ALCANCADO 0; rows are grouped by indicator, objective and programme.
    if (alcancados)
        return chaves + anos + QStringLiteral(", ") + somaMeses(QStringLiteral("D")) +
               QStringLiteral(" AS VALOR_ALCANCADO") + de +
               QStringLiteral("LEFT JOIN PLA_PPA_INDICADOR_EXEC D ON D.FK_PLA_PPAINDICADOR = LM.PK_PLA_PPAINDICADOR ") +
               onde + QStringLiteral(" GROUP BY 1, 2, 3 ORDER BY 3, 2, 1");
    // The planned query sums each of the four initial indices over the goal rows that share
    // indicator, objective, programme, name and symbol.
    return chaves +
           QStringLiteral(", C.NOME AS NOMEINDICADOR, LM.INDICADOR_SIGLA AS MEDIDAINDICADOR, "
                          "SUM(LM.INDICE1_INICIAL) AS INDICE1, SUM(LM.INDICE2_INICIAL) AS INDICE2, "
                          "SUM(LM.INDICE3_INICIAL) AS INDICE3, SUM(LM.INDICE4_INICIAL) AS INDICE4") +
           de + onde + QStringLiteral(" GROUP BY 1, 2, 3, 4, 5 ORDER BY 3, 2, 1");
}

std::vector<TConsultaArquivo> TdmGerador2026::MontaSQLIndicadorPrevistoPPA() const
{
    return {{MontaSQLIndicadoresPPA(false)}};
}

void TdmGerador2026::IndicadorPrevistoPPA(const TArquivoPlano& etapa)
{
    geraArquivo(etapa, MontaSQLIndicadorPrevistoPPA().front());
}

std::vector<TConsultaArquivo> TdmGerador2026::MontaSQLIndicadorAlcancadoPPA() const
{
    return {{MontaSQLIndicadoresPPA(true), false}};
}

void TdmGerador2026::IndicadorAlcancadoPPA(const TArquivoPlano& etapa)
{
    const QString arq = arquivoDa(etapa);
    if (!CRIAR_ARQ(Tipo_Arq, arq))
        return;
    TClientDataSet& t = tabelaDa(etapa);
    PreparaTabela(t);
    SQL(MontaSQLIndicadorAlcancadoPPA().front());
    // Read once before the loop; each row's plan years are compared with this number.
    const int exercicio = ExercicioCliente();
    for (qryGeral.First(); !qryGeral.Eof(); qryGeral.Next()) {
        // A cancellation mid-loop returns without calling Fecha_arq.
        if (Cancelado())
            return;
        t.Append();
        poe(t, "idIndicadorPrevistoPpa", Ret(u"I", coluna(qryGeral, "IDINDICADOR").Value(), 3));
        poe(t, "idObjetivoPpa", Ret(u"I", coluna(qryGeral, "IDOBJETIVO").Value(), 3));
        poe(t, "idPrograma", Ret(u"I", coluna(qryGeral, "CODPROGRAMA").Value(), 4));
        // The achieved value belongs to the plan year that is this exercise.
        int ano = 0;
        // Scanning from year 4 down lets the lowest matching year win; e.g. exercise 2027 with
        // PPAANO1 to PPAANO4 of 2026 to 2029 gives ano 2, and an exercise outside the cycle leaves
        // 0.
        for (int k = 4; k >= 1; --k) {
            const TField& f = qryGeral.FieldByName(QStringLiteral("PPAANO%1").arg(k));
            if (!f.IsNull() && f.AsInteger() == exercicio)
                ano = k;
        }
        // Only the year found gets VALOR_ALCANCADO; the other three, or all four when ano is 0,
        // are written as 0.00.
        for (int k = 1; k <= 4; ++k) {
            TField& campo = t.FieldByName(QStringLiteral("IndicadorAlcancado%1ano").arg(k));
            if (k == ano)
                AtribuiValorRegistro(campo, coluna(qryGeral, "VALOR_ALCANCADO").Value());
            else
                campo.SetAsString(QStringLiteral("0.00"));
        }
        t.Post();
    }
    Fecha_arq(Tipo_Arq, arq, t.RecordCount(), t);
}

std::vector<TConsultaArquivo> TdmGerador2026::MontaSQLMetasAlcancadasPPA() const
{
    // Actions with no execution rows still appear through the LEFT JOIN with VALOR_ALCANCADO 0,
    // one row per entity, unit, programme and action.
    const QString sql =
        QStringLiteral("SELECT A.EMPRESA AS CODORGAO, U.ORGAO || U.UNIDADE AS CODUNIDADEORCAMENTARIA, "
                       "A.PROGRAMA AS CODPROGRAMA, A.PROJATIV AS CODPROJATIVIDADE, ") +
        somaMeses(QStringLiteral("D")) +
        QStringLiteral(" AS VALOR_ALCANCADO FROM PLA_PPA_LISTA_ACOES('A', :DATA) A "
                       "INNER JOIN AUTORCAM C ON C.PK_AUTORCAM = A.FK_AUTORCAM "
                       "INNER JOIN TABUNIDADE U ON U.PK_TABUNIDADE = A.FK_TABUNIDADE "
                       "LEFT JOIN PLA_PPA_ACOES_EXEC D ON D.FK_PLA_PPAACOES = A.PK_PLA_PPAACOES "
                       "WHERE C.TIPOLEI IN ('PPA') ") +
        FiltraDB(QStringLiteral("A"), QStringLiteral("AND")) + QStringLiteral(" GROUP BY 1, 2, 3, 4 ORDER BY 1, 2, 3, 4");
    // DATA is bound as text in day.month.year form, e.g. 31.12.2026 for exercise 2026, the year's
    // last day.
    return {{sql, false, {{QStringLiteral("DATA"), QStringLiteral("31.12.%1").arg(ExercicioCliente())}}}};
}

void TdmGerador2026::MetasAlcancadasPPA(const TArquivoPlano& etapa)
{
    geraArquivo(etapa, MontaSQLMetasAlcancadasPPA().front());
}
