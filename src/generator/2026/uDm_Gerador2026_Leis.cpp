// The files of the initial budget: the budget laws, the budgeted revenue and
// the initial appropriations.
#include "uDm_Gerador2026.h"

#include "Construtores.h"

#include "Ret.h"

using namespace Construtores;

namespace {
// The resource code written when a COALESCE finds no resource line, used by both the revenue and
// the appropriation queries.
const QString kSemRecurso = QStringLiteral("15000000000000");

const TField& coluna(const TDataSet& q, const char* nome)
{
    // Converts the Latin-1 name and returns the dataset's own field, not a copy.
    return q.FieldByName(QString::fromLatin1(nome));
}

// The court's account identifier: the code's first seven groups, then "00".
QString idConta(const QString& codigo)
{
    // Splices "00" after the first 21 characters, then appends characters 21 and 22. A code
    // shorter than 21 characters keeps all its text before the "00" and gets nothing after it. Ret
    // then formats the result as kind "I" with size 16.
    return Ret(u"I", codigo.left(21) + QStringLiteral("00") + codigo.mid(21, 2), 16);
}
} // namespace

// ---------------------------------------------------------------- budget laws

QString TdmGerador2026::TextoSQLLeis(const QString& antes, const QString& depois) const
{
    // A second plan cycle must not end the run: each plan law is the newest
    // one of its kind.
    auto plano = [&](const char* coluna, const char* modulo) {
        // Each call builds a separate scalar subquery that reads one column from the PPA_CADASTRO
        // row of the module with the highest CODLEI. The modules used are PPA, LDO and ALT.
        return QStringLiteral("(SELECT FIRST 1 Z.%1 FROM PPA_CADASTRO Z WHERE Z.MODULO = '%2'")
                   .arg(QLatin1String(coluna), QLatin1String(modulo)) +
               FiltraDB(QStringLiteral("Z"), QStringLiteral("AND")) + QStringLiteral(" ORDER BY Z.CODLEI DESC)");
    };
    // The budget law's number, dates and percentage are of one parameter row
    // P: the newest law and, of two of one date, the highest number. A
    // look-up per value could take each from another row.
    const QString orcamento =
        QStringLiteral(" LEFT JOIN (SELECT FIRST 1 Z.LEI, Z.DTLEI, Z.DTPUBLICACAO, Z.PERCE FROM PARAMORC Z") +
        FiltraDB(QStringLiteral("Z"), QStringLiteral("WHERE")) +
        QStringLiteral(" ORDER BY Z.DTLEI DESC NULLS LAST, Z.LEI DESC NULLS LAST) P ON 1 = 1");
    // antes and depois let a caller add columns before the first one and after the last one. The
    // three credit-operation percentages are literal zeros. The LEFT JOIN ON 1 = 1 attaches the
    // single row P to every CADCLI row, so an empty PARAMORC leaves the LOA columns NULL instead
    // of dropping the row.
    return QStringLiteral("SELECT ") + antes + plano("LEI", "PPA") + QStringLiteral(" AS NUMLEIPPA, ") +
           plano("DTLEI", "PPA") + QStringLiteral(" AS DATALEIPPA, ") + plano("DTPUBL", "PPA") +
           QStringLiteral(" AS DATAPUBLEIPPA, ") + plano("LEI", "LDO") + QStringLiteral(" AS NUMLDO, ") +
           plano("DTLEI", "LDO") + QStringLiteral(" AS DATALDO, ") + plano("DTPUBL", "LDO") +
           QStringLiteral(" AS DATAPUBLDO, P.LEI AS NUMLOA, P.DTLEI AS DATALOA, P.DTPUBLICACAO AS DATAPUBLOA, "
                          "P.PERCE AS PERCCREDITOADICIONAL, 0 AS PERCOPCREDITOANTECIPACAO, 0 AS PERCOPCREDITOINTERNO, "
                          "0 AS PERCOPCREDITOEXTERNO, ") +
           plano("LEI", "ALT") + QStringLiteral(" AS NUMLEIALTERACAOPPA, ") + plano("DTPUBL", "ALT") +
           QStringLiteral(" AS DATAPUBLEIALTERACAOPPA") + depois + QStringLiteral(" FROM CADCLI A") + orcamento +
           FiltraDB(QStringLiteral("A"), QStringLiteral("WHERE"));
}

std::vector<TConsultaArquivo> TdmGerador2026::MontaSQLLeisOrcamentarias() const
{
    // Passes empty text for both antes and depois, so the query has only the standard law columns.
    return {{TextoSQLLeis({}, {}), false}};
}

std::vector<TdmGerador2026::TChecagemLei> TdmGerador2026::ChecagensLeisOrcamentarias() const
{
    // Three correction texts are reused, because several date checks point the user to the same
    // screen.
    const QString ppa = QStringLiteral("Entre no Módulo PPA/LDO, em \"Programas PPA\" acesse \"Lei do PPA\"> Preencha os Campo Necessários!");
    const QString ldo = QStringLiteral("Entre no Módulo PPA/LDO, em \"Programas LDO\" acesse \"Lei LDO\"> Preencha os Campo Necessários!");
    const QString loa = QStringLiteral("Entre no Módulo Orçamento, em \"Parâmetros\" acesse \"Orçamentário\"> Preencha os Campo Necessários!");
    // Only the seven date columns are checked, and each name must match an alias written by
    // TextoSQLLeis.
    return {
        {"DATALEIPPA", QStringLiteral("O Campo Data Lei PPA não foi preenchido corretamente!, Inválido!!!"), ppa},
        {"DATALDO", QStringLiteral("O Campo Data LDO não foi preenchido corretamente!, Inválido!!!"), ldo},
        {"DATAPUBLDO", QStringLiteral("O Campo Data de Publicação LDO não foi preenchido corretamente!, Inválido!!!"), ldo},
        {"DATALOA", QStringLiteral("O Campo Data LOA não foi preenchido corretamente!, Inválido!!!"), loa},
        {"DATAPUBLOA", QStringLiteral("O Campo Data de Publicação LOA não foi preenchido corretamente!, Inválido!!!"), loa},
        {"DATAPUBLEIALTERACAOPPA",
         QStringLiteral("O Campo Data de Publicação da Alteração do PPA não foi preenchido corretamente!, Inválido!!!"),
         QStringLiteral("Entre no Módulo PPA/LDO, em \"Alterações\" acesse \"Cad. Lei\"> Preencha os Campo Necessários!")},
        {"DATAPUBLEIPPA", QStringLiteral("O Campo Data de Publicação da Lei PPA não foi preenchido corretamente!, Inválido!!!"), ppa},
    };
}

void TdmGerador2026::LeisOrcamentarias(const TArquivoPlano& etapa)
{
    // If CRIAR_ARQ fails, the method returns before the table or the query is touched.
    const QString arq = arquivoDa(etapa);
    if (!CRIAR_ARQ(Tipo_Arq, arq))
        return;
    TClientDataSet& t = tabelaDa(etapa);
    PreparaTabela(t);
    SQL(MontaSQLLeisOrcamentarias().front());
    const std::vector<TChecagemLei> checagens = ChecagensLeisOrcamentarias();
    // A cancel returns at once, so Fecha_arq is not reached for this file.
    for (qryGeral.First(); !qryGeral.Eof(); qryGeral.Next()) {
        if (Cancelado())
            return;
        // Reads the named column's value and formats it with Ret using the given kind and size.
        auto ret = [&](const char16_t* tipo, const char* nome, int tamanho) {
            return Ret(tipo, coluna(qryGeral, nome).Value(), tamanho);
        };
        // The percentage is a number of the budget; the court reads its whole
        // part (20.60 is "0020"), never a rounded one.
        const TField& perce = coluna(qryGeral, "PERCCREDITOADICIONAL");
        // raw() is the scaled integer, and dividing it by Currency::Scale in qint64 truncates
        // toward zero, so a negative value loses its fraction the same way. A NULL percentage
        // stays an empty TValue.
        const TValue percentual =
            perce.IsNull() ? TValue() : TValue(qint64(perce.AsCurrency().raw() / Currency::Scale));
        t.Append();
        poe(t, "numeroLeiPpa", ret(u"S", "NUMLEIPPA", 20));
        poe(t, "dataLeiPpa", ret(u"D", "DATALEIPPA", 10));
        poe(t, "numeroLdo", ret(u"S", "NUMLDO", 20));
        poe(t, "dataLdo", ret(u"D", "DATALDO", 10));
        poe(t, "dataPublicacaoLdo", ret(u"D", "DATAPUBLDO", 10));
        poe(t, "numeroLoa", ret(u"S", "NUMLOA", 20));
        poe(t, "dataLoa", ret(u"D", "DATALOA", 10));
        poe(t, "dataPublicacaoLoa", ret(u"D", "DATAPUBLOA", 10));
        poe(t, "percentualCreditoAdicional", Ret(u"I", percentual, 4));
        poe(t, "percentualCreditoAntecipacao", ret(u"I", "PERCOPCREDITOANTECIPACAO", 4));
        poe(t, "percentualCreditoInterno", ret(u"I", "PERCOPCREDITOINTERNO", 4));
        poe(t, "percentualCreditoExterno", ret(u"I", "PERCOPCREDITOEXTERNO", 4));
        poe(t, "numeroLeiAlteracaoPpa", ret(u"S", "NUMLEIALTERACAOPPA", 20));
        poe(t, "dataPublicacaoLeiAlteracaoPpa", ret(u"D", "DATAPUBLEIALTERACAOPPA", 10));
        poe(t, "dataPublicacaoLeiPpa", ret(u"D", "DATAPUBLEIPPA", 10));
        t.Post();
        // The checks run after Post, so a record with a blank date is still written and the
        // problem is only logged as "E".
        for (const TChecagemLei& c : checagens)
            if (coluna(qryGeral, c.coluna).AsString().trimmed().isEmpty())
                LOG(QStringLiteral("E"), c.problema, c.correcao);
    }
    // The count passed to Fecha_arq is the table's own record count.
    Fecha_arq(Tipo_Arq, arq, t.RecordCount(), t);
}

// ----------------------------------------------------------- budgeted revenue

QString TdmGerador2026::MontaSQLLoaReceita(int nivel, const QString& deducao) const
{
    // nivel is one-based and indexes kPrefixo, so it must run from 1 to the array's size. l is the
    // prefix length that groups codes at that level.
    const int l = kPrefixo[nivel - 1];
    const QString efetivo = CodigoReceitaResolvido(QStringLiteral("A"), QStringLiteral("Z"));
    const QString comuns =
        QStringLiteral("(SELECT FIRST 1 TE.EMPRESA FROM TABEMPRESA TE WHERE TE.EMPRESA = :EMPRESA") +
        FiltraDB(QStringLiteral("TE"), QStringLiteral("AND")) +
        QStringLiteral(") AS EMPRESA, A.NIVEL, A.TIPO, CAST(:ORGAO AS VARCHAR(10)) AS CODORGAO, "
                       "CAST(:UNIDADE AS VARCHAR(10)) AS CODUNDORCAMENTARIA, ");
    // The resource code of a revenue budget line.
    const QString recurso = CodigoRecurso(QStringLiteral("F"));
    // Keeps lines that are valid, pass the entity filter, count as imported, and are not marked as
    // sent. A NULL ENVIADO_TCE counts as 'N' and is kept.
    const QString condicoes = QStringLiteral("A.VALIDO = 'S'") + FiltraDB(QStringLiteral("A"), QStringLiteral("AND")) +
                              QStringLiteral(" AND ") + ReceitaImportada(QStringLiteral("A"), QStringLiteral("A.CODRE")) +
                              QStringLiteral(" AND (COALESCE(A.ENVIADO_TCE,'N') <> 'S')");
    // Z is the synthetic row that A.CODRE_ORIGEM points to. Because the join is LEFT, Z's columns
    // are NULL when A has no such origin.
    const QString origem =
        QStringLiteral(" FROM RECTAB A LEFT JOIN RECTAB Z ON Z.CODRE = A.CODRE_ORIGEM AND Z.TIPO = 'S'") +
        MesmoDB(QStringLiteral("Z"), QStringLiteral("A")) + QStringLiteral(" ");
    // The caller writes the column before this text, and the text fills %1 for the second test.
    // Appended to " AND A.CODRE", it excludes codes starting with 9999 or 95. The '%' wildcards
    // are not placeholders, so arg leaves them as they are.
    const QString semDeducoes = QStringLiteral(" NOT LIKE '9999%' AND %1 NOT LIKE '95%'");

    // The resource is the entity's RECDIS line with the highest FICHA among the codes that descend
    // from A's level code, or from A's origin when Z exists. The value sums RECORC.TOTOR over
    // codes sharing A's first l characters when Z is synthetic. When there is no Z, it sums codes
    // whose RECTAB origin shares efetivo's first l characters. The deduction text is then added to
    // that sum. Only RECTAB rows of this level take part.
    const QString receita = QStringLiteral("SELECT DISTINCT 'R' AS TIPO_CRITERIO, '' AS CODRE_REF, ") + comuns +
        QStringLiteral("COALESCE((SELECT FIRST 1 ") + recurso +
        QStringLiteral(" FROM RECDIS F JOIN RECTAB RT ON RT.CODRE = F.CODRE") +
        MesmoDB(QStringLiteral("RT"), QStringLiteral("F")) + QStringLiteral(" WHERE RT.CODRE_ORIGEM = ") +
        CodigoNivelSQL(
            QStringLiteral("CASE WHEN Z.CODRE_ORIGEM IS NOT NULL THEN A.CODRE_ORIGEM ELSE A.CODRE END"), nivel) +
        QStringLiteral(" AND RT.CODRE") + semDeducoes.arg(QStringLiteral("RT.CODRE")) +
        QStringLiteral(" AND F.EMPRESA = :EMPRESA") + FiltraDB(QStringLiteral("F"), QStringLiteral("AND")) +
        QStringLiteral(" ORDER BY F.FICHA DESC), '") + kSemRecurso + QStringLiteral("') AS CODRECVINCULADO, ") +
        CodigoNivelSQL(efetivo, nivel) +
        QStringLiteral(" AS CODCONTARECEITA, COALESCE((SELECT SUM(RO.TOTOR) FROM RECORC RO WHERE RO.CODRE") +
        semDeducoes.arg(QStringLiteral("RO.CODRE")) + QStringLiteral(" AND RO.EMPRESA = :EMPRESA") +
        FiltraDB(QStringLiteral("RO"), QStringLiteral("AND")) +
        QStringLiteral(" AND ((Z.TIPO = 'S' AND SUBSTRING(RO.CODRE FROM 1 FOR %1) = SUBSTRING(A.CODRE FROM 1 FOR %1)) "
                       "OR (Z.TIPO IS NULL AND EXISTS (SELECT 1 FROM RECTAB RT WHERE RT.CODRE = RO.CODRE")
            .arg(l) +
        MesmoDB(QStringLiteral("RT"), QStringLiteral("RO")) +
        QStringLiteral(" AND SUBSTRING(RT.CODRE_ORIGEM FROM 1 FOR %1) = SUBSTRING(").arg(l) + efetivo +
        QStringLiteral(" FROM 1 FOR %1))))), 0)").arg(l) + deducao + QStringLiteral(" AS VALORRECEITAORCADA") + origem +
        QStringLiteral("WHERE ") + condicoes + QStringLiteral(" AND A.NIVEL = %1 AND A.CODRE").arg(nivel) +
        semDeducoes.arg(QStringLiteral("A.CODRE"));

    // Budgeted deductions of the entity, listed under their own code at the
    // level of the deduction accounts; each operation kind is one row with
    // the sum of its references. The resource is the entity's newest line of
    // the code.
    const QString deducoes =
        QStringLiteral("SELECT DISTINCT 'D' AS TIPO_CRITERIO, RD.CODRE_REF, ") + comuns +
        QStringLiteral("COALESCE((SELECT FIRST 1 ") + recurso +
        QStringLiteral(" FROM RECDIS F WHERE F.CODRE = A.CODRE AND F.EMPRESA = :EMPRESA") +
        FiltraDB(QStringLiteral("F"), QStringLiteral("AND")) + QStringLiteral(" ORDER BY F.FICHA DESC), '") +
        kSemRecurso +
        QStringLiteral("') AS CODRECVINCULADO, A.CODRE AS CODCONTARECEITA, RD.VALOR AS VALORRECEITAORCADA") + origem +
        QStringLiteral("INNER JOIN ") +
        DeducoesPorTipo(QStringLiteral("RD"), QStringLiteral("101"), DeducaoDaEntidade(QStringLiteral("RD"))) +
        QStringLiteral(" ON RD.CODRE = A.CODRE WHERE ") + condicoes + QStringLiteral(" AND '%1' = '8'").arg(nivel);
    // The 'R' branch fills TIPO_CRITERIO and CODRE_REF with literals so both branches line up by
    // position. The deduction branch's test '%1' = '8' leaves it empty at every level but 8. ORDER
    // BY 9, 1, 2 sorts by CODCONTARECEITA, then TIPO_CRITERIO, then CODRE_REF.
    return receita + QStringLiteral(" UNION ALL ") + deducoes + QStringLiteral(" ORDER BY 9, 1, 2");
}

QString TdmGerador2026::DeducaoLoaReceita(int nivel) const
{
    // Below level 8 the revenue value is the plain sum of RECORC.
    if (nivel < 8)
        return {};
    // The entity's deductions budgeted under the code are taken off its
    // revenue; each level compares its own prefix, so a code does not lose the
    // deductions of its neighbours.
    return QStringLiteral(" + (COALESCE((SELECT COALESCE(SUM(RDD.VALOR), 0) * -1 FROM RECORC_DEDUCOES RDD "
                          "WHERE SUBSTRING(RDD.CODRE FROM 1 FOR %1) = SUBSTRING(A.CODRE FROM 1 FOR %1)")
               .arg(kPrefixo[nivel - 1]) +
           FiltraDB(QStringLiteral("RDD"), QStringLiteral("AND")) +
           QStringLiteral(" AND EXISTS (SELECT 1 FROM RECTAB RT WHERE RT.CODRE = RDD.CODRE") +
           MesmoDB(QStringLiteral("RT"), QStringLiteral("RDD")) + QStringLiteral(")") +
           DeducaoDaEntidade(QStringLiteral("RDD")) + QStringLiteral("), 0))");
}

std::map<QString, TValue> TdmGerador2026::ParametrosLoaReceita() const
{
    // ORGAO and UNIDADE fill the :ORGAO and :UNIDADE placeholders, which MontaSQLLoaReceita casts
    // to VARCHAR(10).
    return {{QStringLiteral("EMPRESA"), EntidadeParam()},
            {QStringLiteral("ORGAO"), EmpresaReceita},
            {QStringLiteral("UNIDADE"), UnidadeReceita}};
}

std::vector<TConsultaArquivo> TdmGerador2026::MontaSQLLoaReceita() const
{
    std::vector<TConsultaArquivo> consultas;
    // Builds one query per level, from 1 to the size of kPrefixo and in that order, each with its
    // own deduction clause.
    for (int nivel = 1; nivel <= int(std::size(kPrefixo)); ++nivel)
        consultas.push_back({MontaSQLLoaReceita(nivel, DeducaoLoaReceita(nivel)), true, ParametrosLoaReceita()});
    return consultas;
}

void TdmGerador2026::LoaReceita(const TArquivoPlano& etapa)
{
    const QString arq = arquivoDa(etapa);
    if (!CRIAR_ARQ(Tipo_Arq, arq))
        return;
    TClientDataSet& t = tabelaDa(etapa);
    PreparaTabela(t);
    // Called once, before any level query runs.
    CarregaContasReceita();
    // One query a level, from the top of the plan down.
    for (const TConsultaArquivo& consulta : MontaSQLLoaReceita()) {
        SQL(consulta);
        for (qryGeral.First(); !qryGeral.Eof(); qryGeral.Next()) {
            if (Cancelado())
                return;
            const QString tipo = coluna(qryGeral, "TIPO").AsString();
            const QString conta = coluna(qryGeral, "CODCONTARECEITA").AsString();
            // A synthetic code is budgeted only through analytic codes below it.
            if (tipo == QLatin1String("S") && !SINTETICA_COM_FILHOS(conta, coluna(qryGeral, "NIVEL").AsString()))
                continue;
            const Currency orcado = coluna(qryGeral, "VALORRECEITAORCADA").AsCurrency();
            // A row whose value equals a default-constructed Currency writes no record.
            if (orcado == Currency())
                continue;
            const bool deducaoLinha = coluna(qryGeral, "TIPO_CRITERIO").AsString() == QLatin1String("D");
            const QString nivelConta = NIVEL_RECEITA(conta);
            t.Append();
            poe(t, "idOrgao", Ret(u"I", coluna(qryGeral, "CODORGAO").Value(), 2));
            poe(t, "ididUnidadeOrcamentaria", Ret(u"I", coluna(qryGeral, "CODUNDORCAMENTARIA").Value(), 4));
            PoeRecursoLoaReceita(t, tipo);
            poe(t, "idContaReceitaOrcamentaria", idConta(conta));
            // A deduction row takes its operation kind from its reference code. A revenue row
            // takes "101", the same kind that the deduction query passes to DeducoesPorTipo.
            poe(t, "tipoOperacaoReceita", deducaoLinha
                                              ? RETORNA_TIPO_OPERACAO_RECEITA(coluna(qryGeral, "CODRE_REF").AsString())
                                              : QStringLiteral("101"));
            AtribuiValorRegistro(t.FieldByName(QStringLiteral("valorReceitaOrcada")), arredonda_negativo(orcado, 2));
            poe(t, "descricao", RETORNA_NOME_RECEITA(conta));
            poe(t, "tipoNivelConta", RETORNA_TIPO_RECEITA(conta));
            if (!nivelConta.isEmpty())
                t.FieldByName(QStringLiteral("numeroNivelConta")).SetAsInteger(nivelConta.toInt());
            // One sixth of the year's revenue for each bimester.
            const Currency meta = arredonda_negativo(Currency::fromRaw(orcado.raw() / 6), 2);
            for (const char* bimestre : {"metaArrecadacao1Bimestre", "metaArrecadacao2Bimestre", "metaArrecadacao3Bimestre",
                                         "metaArrecadacao4Bimestre", "metaArrecadacao5Bimestre", "metaArrecadacao6Bimestre"})
                AtribuiValorRegistro(t.FieldByName(QString::fromLatin1(bimestre)), meta);
            t.Post();
        }
    }
    // A cancel after the last row returns before the sort and before Fecha_arq.
    if (Cancelado())
        return;
    // The court reads the accounts in code order, whatever level found them.
    t.SetIndexFieldNames(QStringLiteral("idContaReceitaOrcamentaria"));
    Fecha_arq(Tipo_Arq, arq, t.RecordCount(), t);
}

void TdmGerador2026::PoeRecursoLoaReceita(TClientDataSet& t, const QString& tipo)
{
    // A synthetic account has no resource of its own.
    poe(t, "idRecursoVinculado", tipo == QLatin1String("A")
                                     ? Ret(u"S", coluna(qryGeral, "CODRECVINCULADO").Value(), 14)
                                     : QStringLiteral("00000000000000"));
}

// ---------------------------------------------------- initial appropriations

std::vector<TConsultaArquivo> TdmGerador2026::MontaSQLLOADespesa() const
{
    const QString sql =
        QStringLiteral(
            "SELECT A.EMPRESA, A.EMPRESA AS CODORGAO, (A.ORGAO || A.UNIDADE) AS CODUNDORCAMENTARIA, "
            "A.FUNCAO AS CODFUNCAO, A.SUBFUNCAO AS CODSUBFUNCAO, A.PROGRAMA AS CODPROGRAMA, "
            "A.PROJATIV AS CODPROJATIVIDADE, COALESCE(") +
        CodigoRecurso(QStringLiteral("A")) + QStringLiteral(", '") +
        kSemRecurso +
        QStringLiteral("') AS CODRECVINCULADO, (REPLACE(A.CATEC,'.','')||'00000000') AS CODRUBRICA, "
                       "CAST(SUM(A.DOTAC) AS NUMERIC(14,2)) AS DOTACAOINICIAL, ") +
        DuodecimosSQL(QStringLiteral("SUM(A.DOTAC)")) +
        QStringLiteral(" FROM DESORC A INNER JOIN TABEMPRESA B ON B.EMPRESA = A.EMPRESA") +
        MesmoDB(QStringLiteral("B"), QStringLiteral("A")) + FiltraDB(QStringLiteral("A"), QStringLiteral("WHERE")) +
        QStringLiteral(" GROUP BY 1, 2, 3, 4, 5, 6, 7, 8, 9 ORDER BY 1, 3, 4, 5, 6, 7, 8, 9");
    return {{sql, true}};
}

void TdmGerador2026::LOADespesa(const TArquivoPlano& etapa)
{
    // The single query goes to geraArquivo with no row builder.
    geraArquivo(etapa, MontaSQLLOADespesa().front());
}
