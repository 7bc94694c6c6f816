// The laws and decrees that change the budget during the year.
#include "uDm_Gerador2026.h"

namespace {
// Law numbers are compared as text of one width, wider than any law-number
// column of the suite: a narrower cast of a longer number ends the query with
// a truncation error, and one narrower than the other side's would tell two
// different numbers apart by their first characters only.
QString leiComoTexto(const char* coluna)
{
    return QStringLiteral("CAST(%1 AS VARCHAR(100))").arg(QLatin1String(coluna));
}
} // namespace

QString TdmGerador2026::NumeroLei(const char* coluna) const
{
    return leiComoTexto(coluna);
}

std::map<QString, TValue> TdmGerador2026::ParametrosPeriodoAlteracoes(bool anual) const
{
    if (anual)
        return {{QStringLiteral("INICIO"), TValue(dtini).toDate()}, {QStringLiteral("FIM"), TValue(dtfim).toDate()}};
    return {{QStringLiteral("MES"), qint64(MesAtual.toInt())}};
}

QString TdmGerador2026::OrdemPublicacaoLei() const
{
    // A law with several decrees takes the earliest publication among them.
    return QStringLiteral("1 NULLS LAST, W.DECRETO");
}

QString TdmGerador2026::OrdemPercentualLei() const
{
    return QStringLiteral("Z.PK_AUTORCAM");
}

QString TdmGerador2026::PercentualLei() const
{
    return QStringLiteral("COALESCE((SELECT FIRST 1 Z.AUTPERC FROM AUTORCAM Z WHERE ") + NumeroLei("Z.LEI") +
        QStringLiteral(" = ") + NumeroLei("X.NUMLEIALTERACAO") + QStringLiteral(" AND Z.TIPOLEI = 'LOA'") +
        FiltraDB(QStringLiteral("Z"), QStringLiteral("AND")) +
        QStringLiteral(" AND COALESCE(Z.LEI_ORCAMENTO, '') IN ('', 'N') ORDER BY ") + OrdemPercentualLei() +
        QStringLiteral("), 0)");
}

std::vector<TConsultaArquivo> TdmGerador2026::MontaSQLAlteracoesLeis() const
{
    const bool anual = Regras().RemessaFinal(FMes);
    const QString exercicio = QStringLiteral("(SELECT FIRST 1 CADCLI.MEXER FROM CADCLI") +
                              FiltraDB(QStringLiteral("CADCLI"), QStringLiteral("WHERE")) + QStringLiteral(")");
    // The year's dates meet the day of each row, whatever its time of day.
    auto periodo = [&](const QString& data) {
        return anual ? QStringLiteral(" AND CAST(%1 AS DATE) >= :INICIO AND CAST(%1 AS DATE) <= :FIM").arg(data)
                     : QStringLiteral(" AND ") + NosMesesDoPeriodo(data) + QStringLiteral(" AND EXTRACT(YEAR FROM %1) = ").arg(data) + exercicio;
    };
    // Laws behind the decrees of the period, the budget law itself aside.
    // Each law's publication and percentage are looked up once per law and
    // entity, after the decrees' lines are reduced to them: looked up for
    // every line, their cost grew with the lines times the law's decrees.
    const QString decretos = QStringLiteral("SELECT X.EMPRESA, X.CODUNDGESTORA, ") + exercicio +
        QStringLiteral(" AS EXERCICIO, X.NUMLEIALTERACAO, (SELECT FIRST 1 COALESCE(CAST(W.DATAPUB AS DATE), "
                       "CAST(W.DTLEI AS DATE)) FROM CADDECRETO W WHERE W.LEI = X.NUMLEIALTERACAO") +
        FiltraDB(QStringLiteral("W"), QStringLiteral("AND")) +
        QStringLiteral(" ORDER BY ") + OrdemPublicacaoLei() +
        QStringLiteral(") AS DATAPUBLEIALTERACAO, ") + PercentualLei() +
        QStringLiteral(" AS AUTPERC, '03' AS LEI FROM (SELECT DISTINCT C.EMPRESA, D.CGC AS CODUNDGESTORA, "
                       "A.LEI AS NUMLEIALTERACAO FROM CADDECRETO A INNER JOIN DESALD B ON B.DECRETO = A.DECRETO") +
        MesmoDB(QStringLiteral("B"), QStringLiteral("A")) +
        QStringLiteral(" INNER JOIN DESDIS C ON C.FICHA = B.FICHA") +
        MesmoDB(QStringLiteral("C"), QStringLiteral("B")) +
        QStringLiteral(" INNER JOIN TABEMPRESA D ON D.EMPRESA = C.EMPRESA") +
        MesmoDB(QStringLiteral("D"), QStringLiteral("C")) +
        QStringLiteral(" WHERE NOT EXISTS (SELECT Z.LEI FROM PARAMORC Z WHERE ") + NumeroLei("Z.LEI") +
        QStringLiteral(" = ") + NumeroLei("A.LEI") + MesmoDB(QStringLiteral("Z"), QStringLiteral("A")) +
        QStringLiteral(" AND EXTRACT(YEAR FROM A.DTLEI) = EXTRACT(YEAR FROM Z.DTLEI))") +
        FiltraDB(QStringLiteral("A"), QStringLiteral("AND")) + periodo(QStringLiteral("A.DTLAN")) + QStringLiteral(") X");
    // Plan alteration laws go under the client's own entity; the publication
    // is a date beside the decrees' one, whatever the suite's column holds.
    const QString plano = QStringLiteral("SELECT B.EMPRESA, B.CGC AS CODUNDGESTORA, ") + exercicio +
        QStringLiteral(" AS EXERCICIO, A.LEI AS NUMLEIALTERACAO, CAST(A.DTPUBL AS DATE) AS DATAPUBLEIALTERACAO, "
                       "CAST(0 AS NUMERIC(15,2)) AS AUTPERC, '01' AS LEI FROM PPA_CADASTRO A "
                       "INNER JOIN TABEMPRESA B ON B.EMPRESA = (SELECT CADCLI.EMPRESA FROM CADCLI") +
        FiltraDB(QStringLiteral("CADCLI"), QStringLiteral("WHERE")) + QStringLiteral(")") +
        MesmoDB(QStringLiteral("B"), QStringLiteral("A")) + QStringLiteral(" WHERE A.MODULO = 'ALT'") +
        FiltraDB(QStringLiteral("A"), QStringLiteral("AND")) + periodo(QStringLiteral("A.DTINIALT"));
    // At "14" the file lists every entity's laws, as the file of changes lists
    // every entity's changes; a law that changed the lines of two entities is
    // still one law, written once.
    const bool filtra = anual ? FiltraEntidade : true;
    const QString leis = decretos + QStringLiteral(" UNION ALL ") + plano;
    const QString sql =
        (filtra ? leis
                : QStringLiteral("SELECT MIN(EMPRESA) AS EMPRESA, MIN(CODUNDGESTORA) AS CODUNDGESTORA, EXERCICIO, "
                                 "NUMLEIALTERACAO, DATAPUBLEIALTERACAO, AUTPERC, LEI FROM (") +
                      leis + QStringLiteral(") L GROUP BY 3, 4, 5, 6, 7")) +
        QStringLiteral(" ORDER BY 7 DESC, 4, 1");
    return {{sql, filtra, ParametrosPeriodoAlteracoes(anual)}};
}

void TdmGerador2026::AlteracoesLeis(const TArquivoPlano& etapa)
{
    const QString correcao = QStringLiteral("Entre no Módulo Contas, em \"Despesa\" acesse \"Manutenção de Dotação\" "
                                            "sub-item \"Suplementação/Remanejamento\"> Preencha os Campo Necessários!");
    geraArquivo(etapa, MontaSQLAlteracoesLeis().front(),
                [this, correcao](TRegistroArquivo& registro) {
                    const TField& numero = registro.Coluna("NUMLEIALTERACAO");
                    const TField& data = registro.Coluna("DATAPUBLEIALTERACAO");
                    TField* sinal = SinalAlteracoesLeis() ? &registro.Campo("sinal") : nullptr;
                    return [this, correcao, &numero, &data, sinal] {
                        if (sinal)
                            sinal->SetAsString(QStringLiteral("+"));
                        if (numero.AsString().trimmed().isEmpty())
                            LOG(QStringLiteral("E"), QStringLiteral("Lei de Alteração Orçamentária Não Preenchida!"), correcao);
                        if (data.AsString().trimmed().isEmpty())
                            LOG(QStringLiteral("E"), QStringLiteral("Data da Lei de Alteração Orçamentária Não Preenchida!"),
                                correcao);
                    };
                });
}

QString TdmGerador2026::LinhaOrdinaria() const
{
    // A line with an initial appropriation, or one without whose credit kind
    // is ordinary, stated or not.
    return QStringLiteral("(B.DOTAC <> 0 OR (B.DOTAC = 0 AND COALESCE(NULLIF(B.CREDITO, ''), 'OR') = 'OR'))");
}

QString TdmGerador2026::TipoAlteracaoSQL() const
{
    return QStringLiteral(
        "CASE WHEN A.IE = 1 AND A.VALOR > 0 AND B.DOTAC = 0 AND B.CREDITO = 'EX' THEN '18' "
        "WHEN A.IE = 2 AND B.DOTAC = 0 AND B.CREDITO = 'EX' THEN '17' "
        "WHEN A.IE IN (3, 5) AND B.DOTAC = 0 AND B.CREDITO = 'EX' THEN '16' "
        "WHEN A.IE = 4 AND B.DOTAC = 0 AND B.CREDITO = 'EX' THEN '19' "
        "WHEN A.IE IN (3, 5) AND %1 THEN '01' "
        "WHEN A.IE = 2 AND %1 THEN '02' "
        "WHEN A.IE = 1 AND A.VALOR > 0 AND %1 THEN '03' "
        "WHEN A.IE = 4 AND %1 THEN '04' "
        "WHEN A.IE IN (3, 5) AND B.DOTAC = 0 AND B.CREDITO = 'ES' THEN '05' "
        "WHEN A.IE = 2 AND B.DOTAC = 0 AND B.CREDITO = 'ES' THEN '06' "
        "WHEN A.IE = 1 AND A.VALOR > 0 AND B.DOTAC = 0 AND B.CREDITO = 'ES' THEN '07' "
        "WHEN A.IE = 4 AND B.DOTAC = 0 AND B.CREDITO = 'ES' THEN '08' "
        "WHEN A.VALOR < 0 THEN '09' "
        "WHEN A.IE IN (8, 9) THEN '13' END").arg(LinhaOrdinaria());
}

QString TdmGerador2026::RecursoPadraoAlteracoes() const
{
    return QStringLiteral("15000000000000");
}

std::vector<TConsultaArquivo> TdmGerador2026::MontaSQLDecretoAlteracaoOrcamentaria() const
{
    const bool anual = Regras().RemessaFinal(FMes);
    const QString exercicio = QStringLiteral("(SELECT FIRST 1 CADCLI.MEXER FROM CADCLI") +
                              FiltraDB(QStringLiteral("CADCLI"), QStringLiteral("WHERE")) + QStringLiteral(")");
    const QString sql =
        QStringLiteral("SELECT B.EMPRESA, B.EMPRESA AS CODORGAO, C.CGC AS CODUNDGESTORA, B.VINGRUPO, B.VINCODIGO, ") +
        exercicio +
        QStringLiteral(
            " AS EXERCICIO, B.ORGAO || B.UNIDADE AS CODUNDORCAMENTARIA, B.FUNCAO AS CODFUNCAO, "
            "B.SUBFUNCAO AS CODSUBFUNCAO, B.PROGRAMA AS CODPROGRAMA, B.PROJATIV AS CODPROJATIVIDADE, "
            "B.CATEGORIA || B.GRUPO || B.MODALIDADE || B.ELEMENTO || B.DESDOBRO || '000000000' AS CODRUBRICA, "
            "COALESCE(") +
        CodigoRecurso(QStringLiteral("B")) +
        QStringLiteral(", '") + RecursoPadraoAlteracoes() +
        QStringLiteral("') AS CODRECVINCULADO, E.DECRETONUM AS NUMDOCUMENTO, A.DTLAN AS DATADOCUMENTO, "
            "A.DTLAN AS DATAALTERACAO, A.NLANC AS NUMALTERACAO, ") +
        TipoAlteracaoSQL() +
        QStringLiteral(" AS TIPOALTERACAO, CASE WHEN A.VALOR < 0 THEN '-' ELSE '+' END AS SINAL, "
                       // A reduction of the excess of revenue keeps its sign where the
                       // layout wants it; other negative changes go as positive.
                       "CASE ") +
        (ReducaoDoExcessoComSinal() ? QStringLiteral("WHEN A.VALOR < 0 AND A.IE = 2 THEN A.VALOR ") : QString()) +
        QStringLiteral("WHEN A.VALOR < 0 THEN A.VALOR * -1 ELSE A.VALOR END AS VALORALTERACAO "
                       "FROM DESALD A INNER JOIN DESDIS B ON B.FICHA = A.FICHA") +
        MesmoDB(QStringLiteral("B"), QStringLiteral("A")) +
        QStringLiteral(" INNER JOIN TABEMPRESA C ON C.EMPRESA = B.EMPRESA") +
        MesmoDB(QStringLiteral("C"), QStringLiteral("B")) +
        QStringLiteral(" INNER JOIN CADDECRETO E ON E.DECRETO = A.DECRETO") +
        MesmoDB(QStringLiteral("E"), QStringLiteral("A")) + QStringLiteral(" WHERE A.VALOR <> 0") +
        FiltraDB(QStringLiteral("A"), QStringLiteral("AND")) +
        (anual ? QStringLiteral(" AND CAST(A.DTLAN AS DATE) >= :INICIO AND CAST(A.DTLAN AS DATE) <= :FIM")
               : QStringLiteral(" AND ") + NosMesesDoPeriodo(QStringLiteral("A.DTLAN")) + QStringLiteral(" AND EXTRACT(YEAR FROM A.DTLAN) = ") +
                    exercicio) +
        QStringLiteral(" ORDER BY A.NLANC");
    return {{sql, anual ? FiltraEntidade : true, ParametrosPeriodoAlteracoes(anual)}};
}

void TdmGerador2026::DecretoAlteracaoOrcamentaria(const TArquivoPlano& etapa)
{
    geraArquivo(etapa, MontaSQLDecretoAlteracaoOrcamentaria().front(),
                [this](TRegistroArquivo& registro) {
                    const TField& recurso = registro.Coluna("CODRECVINCULADO");
                    const TField& grupo = registro.Coluna("VINGRUPO");
                    const TField& codigo = registro.Coluna("VINCODIGO");
                    return [this, &recurso, &grupo, &codigo] {
                        if (!recurso.AsString().isEmpty())
                            return;
                        LOG(QStringLiteral("E"),
                            QStringLiteral("Vinculo ") + grupo.AsString() + QStringLiteral(".") + codigo.AsString() +
                                QStringLiteral(" sem informação do vinculo do RER-UR!!!"),
                            QStringLiteral("Entre no Módulo RER-UR, clique no botão \"Classif.Vinculo\" e efetue o acerto."));
                    };
                });
}
