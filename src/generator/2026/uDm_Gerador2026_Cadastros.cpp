// The register files: the revenue account plan, the resource links, the
// creditors of the period and the departments that hold fixed assets.
#include "uDm_Gerador2026.h"

#include "Construtores.h"

#include "BaseDados.h"
#include "EChkCNPJ.h"
#include "EChkCPF.h"
#include "Funcoes.h"

#include <QDate>
#include <QSet>

using namespace Construtores;

namespace {

// Reads a column of the current row as text; the column name is taken as Latin-1 and looked up by
// name, so a misspelt name fails at run time, not at compile time.
QString texto(const TDataSet& q, const char* coluna)
{
    return q.FieldByName(QString::fromLatin1(coluna)).AsString();
}

// Same lookup as texto but returns the field's own value rather than its text, so Ret gets the
// date, number or string the query produced.
TValue valor(const TDataSet& q, const char* coluna)
{
    return q.FieldByName(QString::fromLatin1(coluna)).Value();
}

// One correction hint shared by every creditor problem logged in Credor, whichever check failed.
const QString kCorrecaoFornecedor = QStringLiteral(
    "Entre no Módulo Contas, clique no menu Cadastros Auxiliares > 3 - \"Fornecedores\" e efetue o acerto.");
} // namespace

// ------------------------------------------------------- revenue account plan

QString TdmGerador2026::MontaSQLContaReceita(int nivel) const
{
    // Levels are 1-based: nivel must lie in 1..size of kPrefixo, since it indexes kPrefixo and
    // kMascara at nivel - 1. l is how many leading characters of a code are kept for that level.
    const int l = kPrefixo[nivel - 1];
    // The same resolved-code expression drives the grouping column and both lookups in colunas, so
    // name and kind always come from the code the row is grouped under.
    const QString resolvido = CodigoReceitaResolvido(QStringLiteral("A"), QStringLiteral("Z"));
    // The name and kind of the code a row stands for; a row whose code cannot
    // be resolved keeps its own name, so the problem logged for it says which.
    auto colunas = [&](const QString& codigo) {
        return QStringLiteral("SELECT DISTINCT ") + codigo +
               QStringLiteral(" AS CODRE, COALESCE((SELECT FIRST 1 R.NOMRE FROM RECTAB R WHERE R.VALIDO = 'S' "
                              "AND R.CODRE = ") +
               resolvido + FiltraDB(QStringLiteral("R"), QStringLiteral("AND")) +
               QStringLiteral("), A.NOMRE) AS NOMRE, (SELECT FIRST 1 R.TIPO FROM RECTAB R WHERE R.VALIDO = 'S' "
                              "AND R.CODRE = ") +
               resolvido + FiltraDB(QStringLiteral("R"), QStringLiteral("AND")) + QStringLiteral(") AS TIPO ");
    };
    // Accounts already flagged as sent are left out; a NULL flag counts as not sent, so unflagged
    // accounts are included.
    const QString naoEnviado = QStringLiteral(" AND COALESCE(A.ENVIADO_TCE, 'N') <> 'S' ");
    // The code column keeps the first l characters of the resolved code and appends the level's
    // mask. Every account sharing that prefix yields the same code, name and kind, so DISTINCT
    // folds them into one row per level account.
    QString texto = colunas(QStringLiteral("SUBSTRING(") + resolvido +
                        QStringLiteral(" FROM 1 FOR %1) || '%2'").arg(l).arg(QLatin1String(kMascara[nivel - 1]))) +
        (QStringLiteral("FROM RECDIS FI JOIN TABEMPRESA B ON B.EMPRESA = FI.EMPRESA") +
            MesmoDB(QStringLiteral("B"), QStringLiteral("FI")) +
            QStringLiteral(" JOIN RECTAB A ON SUBSTRING(A.CODRE FROM 1 FOR %1) = SUBSTRING(FI.CODRE FROM 1 FOR %1)") +
            MesmoDB(QStringLiteral("A"), QStringLiteral("FI")) +
            QStringLiteral(" LEFT JOIN RECTAB Z ON Z.CODRE = A.CODRE_ORIGEM AND Z.TIPO = 'S'") +
            MesmoDB(QStringLiteral("Z"), QStringLiteral("A")) +
            QStringLiteral(" WHERE FI.EXTRA = 'N' AND A.CODRE NOT LIKE '9999%' AND A.CODRE NOT LIKE '95%' "
                           "AND A.NIVEL = %2 AND A.VALIDO = 'S' AND "))
            .arg(l)
            .arg(nivel) +
        ReceitaImportada(QStringLiteral("A"), QStringLiteral("FI.CODRE")) + naoEnviado +
        FiltraDB(QStringLiteral("FI"), QStringLiteral("AND"));
    // Only the eighth level adds the deduction codes; the union's code column takes 25 characters
    // with no mask, and UNION drops rows identical to ones already produced by the first part.
    if (nivel == 8) {
        // The codes that carry budgeted deductions.
        texto += QStringLiteral(" UNION ") +
            colunas(QStringLiteral("SUBSTRING(") + resolvido + QStringLiteral(" FROM 1 FOR 25)")) +
            QStringLiteral("FROM RECTAB A JOIN RECORC_DEDUCOES RD ON RD.CODRE = A.CODRE") +
            MesmoDB(QStringLiteral("RD"), QStringLiteral("A")) +
            QStringLiteral(" JOIN RECORC FI ON FI.FICHA = RD.FICHA") +
            MesmoDB(QStringLiteral("FI"), QStringLiteral("RD")) +
            QStringLiteral(" LEFT JOIN RECTAB Z ON Z.CODRE = A.CODRE_ORIGEM AND Z.TIPO = 'S'") +
            MesmoDB(QStringLiteral("Z"), QStringLiteral("A")) +
            QStringLiteral(" WHERE A.VALIDO = 'S' AND SUBSTRING(RD.CODRE_REF FROM 1 FOR 1) = '9' AND ") +
            ReceitaImportada(QStringLiteral("A"), QStringLiteral("A.CODRE")) + naoEnviado +
            FiltraDB(QStringLiteral("A"), QStringLiteral("AND"));
    }
    // Sorted by code, then name. ContaReceita relies on this order, since the first row seen for a
    // code is the one written.
    return texto + QStringLiteral(" ORDER BY 1, 2");
}

std::vector<TConsultaArquivo> TdmGerador2026::MontaSQLContaReceita() const
{
    std::vector<TConsultaArquivo> consultas;
    // One text per level, in level order; ContaReceita reads consultas[nivel - 1], so this order
    // must not change. Each text is passed the entity and its own level number as candidate
    // parameters.
    for (int nivel = 1; nivel <= int(std::size(kPrefixo)); ++nivel) {
        const QString texto = MontaSQLContaReceita(nivel);
        consultas.push_back({texto, false,
                             ParametrosUsados(texto, {{QStringLiteral("EMPRESA"), EntidadeParam()},
                                                      {QStringLiteral("NIVEL"), qint64(nivel)}})});
    }
    return consultas;
}

void TdmGerador2026::ContaReceita(const TArquivoPlano& etapa)
{
    // If the file cannot be created the step ends at once: the table is not prepared and no
    // account callbacks run.
    const QString arq = arquivoDa(etapa);
    if (!CRIAR_ARQ(Tipo_Arq, arq))
        return;
    TClientDataSet& t = tabelaDa(etapa);
    PreparaTabela(t);
    // Must come before any row is written. ContaReceitaEscrita then follows every posted account,
    // and ContasReceitaConcluidas runs only when the loop ends without cancelling.
    ContasReceitaIniciadas();
    // A code that carries deductions is found again among the deduction codes;
    // the court takes each account once.
    QSet<QString> escritas;
    const std::vector<TConsultaArquivo> consultas = MontaSQLContaReceita();
    // Levels run from the shallowest up, and escritas is kept across all of them, so a code
    // written at one level is skipped at every later one.
    for (int nivel = 1; nivel <= int(consultas.size()); ++nivel) {
        SQL(consultas[size_t(nivel - 1)]);
        for (qryGeral.First(); !qryGeral.Eof(); qryGeral.Next()) {
            // A cancel leaves straight away: the file is not closed and ContasReceitaConcluidas is
            // not called.
            if (Cancelado())
                return;
            const QString codre = texto(qryGeral, "CODRE");
            const bool vazio = codre.trimmed().isEmpty();
            // Blank codes bypass the duplicate check. Every row with an unresolved code is written
            // and logged on its own; inserting a blank into escritas has no effect on them.
            if (!vazio && escritas.contains(codre))
                continue;
            escritas.insert(codre);
            t.Append();
            // The identifier keeps the first 21 characters, inserts "00", then appends characters
            // 22 and 23. For a 23-character code that gives 25 characters before Ret applies its
            // width of 16.
            poe(t, "idContaReceitaOrcamentaria", Ret(u"I", codre.left(21) + QStringLiteral("00") + codre.mid(21, 2), 16));
            poe(t, "nome", Ret(u"S", valor(qryGeral, "NOMRE"), 255));
            poe(t, "tipoNivel", Ret(u"S", valor(qryGeral, "TIPO"), 1));
            // A missing code has no level (not the deepest one).
            poe(t, "numeroNivel", vazio ? QString() : NIVEL_RECEITA(codre));
            // Posted before the log below, so a blank code still produces a record and the problem
            // is reported against it.
            t.Post();
            ContaReceitaEscrita(codre);
            if (vazio)
                LOG(QStringLiteral("E"),
                    QStringLiteral("Código da Receitas ") + texto(qryGeral, "NOMRE") + QStringLiteral(" ") +
                        QStringLiteral("não pode ser vazio!!!"),
                    QStringLiteral("Acesse o Menu Parametros, Opção Receitas de Dedução e efetue o relacionamento."));
        }
    }
    if (Cancelado())
        return;
    ContasReceitaConcluidas();

    // The earlier-years account is appended after all levels and after ContasReceitaConcluidas, so
    // it is never reported through ContaReceitaEscrita.
    if (AcrescentaContaAnosAnteriores()) {
        t.Append();
        poe(t, "idContaReceitaOrcamentaria", QStringLiteral("9900000000000000"));
        poe(t, "nome", Ret(u"S", QStringLiteral("Recursos Arrecadados em Exercícios Anteriores"), 255));
        poe(t, "tipoNivel", QStringLiteral("S"));
        poe(t, "numeroNivel", QStringLiteral("02"));
        t.Post();
    }
    // With this option the file follows identifier order instead of query order; First moves back
    // to the top after the index change.
    if (ContasReceitaPorIdentificador()) {
        t.SetIndexFieldNames(QStringLiteral("idContaReceitaOrcamentaria"));
        t.First();
    }
    Fecha_arq(Tipo_Arq, arq, t.RecordCount(), t);
}

// Returns true only when the entity exists, passes the database filter and is not of kind 2, and
// the plan has no 9900 code. The && means the plan is queried only for qualifying entities.
bool TdmGerador2026::AcrescentaContaAnosAnteriores()
{
    // Revenue collected in earlier years has a court account of its own, which
    // the suite's plan may lack; entities of kind 2 do not collect revenue.
    TFDQuery consulta(&dm.Conexao, QStringLiteral("qryContaReceita"));
    consulta.SetSQL(QStringLiteral("SELECT A.EMPRESA FROM TABEMPRESA A WHERE A.EMPRESA = :EMPRESA") +
                    FiltraDB(QStringLiteral("A"), QStringLiteral("AND")) + QStringLiteral(" AND A.TIPO NOT IN (2)"));
    consulta.ParamByName(QStringLiteral("EMPRESA")).SetValue(EntidadeParam());
    consulta.Open();
    return !consulta.IsEmpty() && !PlanoTemContaAnosAnteriores();
}

bool TdmGerador2026::PlanoTemContaAnosAnteriores()
{
    TFDQuery consulta(&dm.Conexao, QStringLiteral("qryContaReceita"));
    // Any code starting with 9900, valid or not, counts as already present in the plan.
    consulta.Open(QStringLiteral("SELECT FIRST 1 Z.CODRE FROM RECTAB Z WHERE Z.CODRE LIKE '9900%' ") +
                  FiltraDB(QStringLiteral("Z"), QStringLiteral("AND")));
    return !consulta.IsEmpty();
}

// -------------------------------------------------------------- resource links

QString TdmGerador2026::MontaSQLRecursoVinculado(const QString& codigo, bool filtraEntidade) const
{
    // A fixed synthetic source row, produced for each CADCLI row that passes the filter; UNION
    // collapses those copies into one.
    const QString sintetica =
        QStringLiteral("SELECT '00000000000000' AS CODRECVINCULADO, 'Fonte Sintética do TCE/TO' AS NOME, "
                       "'RECURÇOS AO MUNICPIO' AS FINALIDADE, '1' AS TIPO FROM CADCLI C") +
        FiltraDB(QStringLiteral("C"), QStringLiteral("WHERE"));
    // One source: its five parts, and the table (with its joins) they come from.
    auto fonte = [&](const TPartesRecurso& p, const QString& de, const QString& onde) {
        // Group and link parts are joined into one string. When it equals the literal compared
        // below, name and purpose come from the group description instead of the link record.
        const QString vinculo = p.vinGrupo + QStringLiteral(" || ") + p.vinCodigo;
        // The kind maps TIPO_TCE '03' to '3' and '02' to '2'. Anything else gives '1', including a
        // NULL when no link record joins.
        return QStringLiteral("SELECT ") + CodigoRecurso(p, QStringLiteral("X")) +
            QStringLiteral(" AS CODRECVINCULADO, CASE WHEN ") + vinculo +
            QStringLiteral(" = '000000' THEN G.FONGRUPODESC ELSE V.VINCODIGONOME END AS NOME, CASE WHEN ") + vinculo +
            QStringLiteral(" = '000000' THEN G.FONGRUPODESC ELSE V.DETALHAMENTO END AS FINALIDADE, "
                           "CASE WHEN V.TIPO_TCE = '03' THEN '3' WHEN V.TIPO_TCE = '02' THEN '2' ELSE '1' END AS TIPO "
                           "FROM ") +
            de + QStringLiteral(" LEFT JOIN FONGRUPO G ON G.FONGRUPO = ") + p.grupo +
            MesmoDB(QStringLiteral("G"), QStringLiteral("X")) +
            QStringLiteral(" LEFT JOIN VINCODIGO V ON V.VINGRUPO = ") + p.vinGrupo +
            QStringLiteral(" AND V.VINCODIGO = ") + p.vinCodigo + MesmoDB(QStringLiteral("V"), QStringLiteral("X")) +
            QStringLiteral(" WHERE ") + onde + FiltraDB(QStringLiteral("X"), QStringLiteral("AND"));
    };
    // Appended to a source's condition only when that source must be limited to the reporting
    // entity, which then needs the EMPRESA parameter.
    const QString daEntidade = QStringLiteral(" AND X.EMPRESA = :EMPRESA");
    // Sources taken straight from a revenue or expense line table, skipping its extra-budget
    // lines.
    auto linhas = [&](const char* tabela, bool entidade) {
        return fonte(TPartesRecurso::DaLinha(QStringLiteral("X"), QStringLiteral("X")),
                     QLatin1String(tabela) + QStringLiteral(" X"),
                     QStringLiteral("X.EXTRA = 'N'") + (entidade ? daEntidade : QString()));
    };
    // Sources of account details, only for accounts with no closing date.
    auto contas = [&](bool entidade) {
        return fonte(TPartesRecurso::DoDetalheDaConta(QStringLiteral("DD")),
            QStringLiteral("DESCON_DETALHE DD JOIN DESCON X ON X.CONTA = DD.CONTA") +
                MesmoDB(QStringLiteral("X"), QStringLiteral("DD")),
            QStringLiteral("X.DATA_ENCERRA IS NULL") + (entidade ? daEntidade : QString()));
    };
    // Sources of commitments joined to their budget lines; "1 = 1" lets the optional entity clause
    // start with AND.
    auto empenhos = [&](bool entidade) {
        // A commitment's own source parts come before its budget line's.
        return fonte(TPartesRecurso::DoEmpenho(QStringLiteral("EP"), QStringLiteral("X")),
            QStringLiteral("DESPES EP JOIN DESDIS X ON X.FICHA = EP.FICHA") +
                MesmoDB(QStringLiteral("X"), QStringLiteral("EP")),
            QStringLiteral("1 = 1") + (entidade ? daEntidade : QString()));
    };
    const QString u = QStringLiteral(" UNION ");
    QString texto;
    // A code that is not numeric converts to 0 and takes the first branch. A negative number falls
    // into the second.
    const int n = codigo.toInt();
    // Codes above 12 take all six parts, with DESDIS lines always tied to the entity and the other
    // parts following filtraEntidade. For example, "13" with filtraEntidade false reads revenue
    // lines, accounts and commitments of every entity. The repeated synthetic row is merged by
    // UNION.
    if (n == 0)
        texto = sintetica + u + linhas("RECDIS", true) + u + linhas("DESDIS", true);
    else if (n <= 12)
        texto = sintetica + u + contas(true) + u + empenhos(true);
    else
        texto = sintetica + u + linhas("RECDIS", filtraEntidade) + u + linhas("DESDIS", true) + u + sintetica + u +
                contas(filtraEntidade) + u + empenhos(filtraEntidade);
    return texto + QStringLiteral(" ORDER BY 1, 2");
}

std::vector<TConsultaArquivo> TdmGerador2026::MontaSQLRecursoVinculado() const
{
    // A text that takes every entity's resources names no entity.
    const QString texto = MontaSQLRecursoVinculado(FMes, FiltraEntidade);
    return {{texto, false, Construtores::ParametrosUsados(texto, {{QStringLiteral("EMPRESA"), EntidadeParam()}})}};
}

void TdmGerador2026::RecursoVinculado(const TArquivoPlano& etapa)
{
    const QString arq = arquivoDa(etapa);
    if (!CRIAR_ARQ(Tipo_Arq, arq))
        return;
    TClientDataSet& t = tabelaDa(etapa);
    PreparaTabela(t);
    // The resource file is built from a single query, so only the first text is used.
    SQL(MontaSQLRecursoVinculado().front());
    for (qryGeral.First(); !qryGeral.Eof(); qryGeral.Next()) {
        if (Cancelado())
            return;
        RegistroRecursoVinculado(t);
    }
    Fecha_arq(Tipo_Arq, arq, t.RecordCount(), t);
}

void TdmGerador2026::RegistroRecursoVinculado(TClientDataSet& t)
{
    // A row with a blank code is skipped silently, with no record and no log entry.
    const QString codigo = texto(qryGeral, "CODRECVINCULADO");
    // A source whose parts are missing is no resource at all.
    if (codigo.trimmed().isEmpty())
        return;
    t.Append();
    // Only the digits of the code are kept before Ret applies its width of 14.
    poe(t, "idRecursoVinculado", Ret(u"S", RetornaSomenteNumeros(codigo), 14));
    poe(t, "nome", Ret(u"S", valor(qryGeral, "NOME"), 100));
    poe(t, "finalidade", Ret(u"S", valor(qryGeral, "FINALIDADE"), 255));
    poe(t, "tipo", Ret(u"I", valor(qryGeral, "TIPO"), 1));
    // The check reads the kind's text after it was stored. A blank kind is logged, but the record
    // is still posted.
    if (texto(qryGeral, "TIPO").trimmed().isEmpty())
        LOG(QStringLiteral("E"),
            QStringLiteral("Tipo do Vinculo do RER-UR (") + codigo + QStringLiteral(") não pode ser vazio!!!"),
            QStringLiteral("Verifique no cadastro de Código de Aplicação, o campo Esfera."));
    t.Post();
}

// ------------------------------------------------------------------ creditors

std::vector<TConsultaArquivo> TdmGerador2026::MontaSQLCredor() const
{
    // One row per creditor, commitment line and entity; column 13 is the entity, which the final
    // ORDER BY relies on.
    const QString colunas =
        QStringLiteral("SELECT A.CODIF, A.CODTIP, A.INSMF AS CODCREDOR, A.NOME, A.DTCAD AS DATA, A.ENDER AS ENDERECO, "
                       "A.CEPCI AS CIDADE, A.UF, A.CEP, A.TELEF AS FONE, A.FAX, '2' AS TIPO, C.EMPRESA "
                       "FROM DESFOR A JOIN DESPES B ON B.CODIF = A.CODIF") +
        MesmoDB(QStringLiteral("B"), QStringLiteral("A")) + QStringLiteral(" JOIN DESDIS C ON C.FICHA = B.FICHA") +
        MesmoDB(QStringLiteral("C"), QStringLiteral("A")) +
        QStringLiteral(" JOIN TABEMPRESA D ON D.EMPRESA = C.EMPRESA") +
        MesmoDB(QStringLiteral("D"), QStringLiteral("C")) + QStringLiteral(" WHERE ");
    const QString filtroA = FiltraDB(QStringLiteral("A"), QStringLiteral("AND"));
    const int exercicio = Ano.toInt();
    // The previous year comes from Ano; a non-numeric Ano converts to 0 and gives -1.
    std::map<QString, TValue> params{{QStringLiteral("ANTERIOR"), qint64(exercicio - 1)}};
    QString sql;
    bool filtro = true;
    // For a regular shipment, budget commitments dated in the current month number are taken
    // together with extra-budget ones from any year up to the previous. For the final one, budget
    // commitments within the period dates are taken with extra-budget ones of the previous year
    // only, and the entity filter follows FiltraEntidade instead of always applying.
    if (!Regras().RemessaFinal(FMes)) {
        sql = colunas + QStringLiteral("C.EXTRA = 'N' AND EXTRACT(MONTH FROM B.DATAE) = :MES") + filtroA +
              QStringLiteral(" UNION ") + colunas +
              QStringLiteral("C.EXTRA = 'S' AND EXTRACT(YEAR FROM B.DATAE) <= :ANTERIOR") + filtroA;
        params[QStringLiteral("MES")] = qint64(MesAtual.toInt());
    } else {
        sql = colunas + QStringLiteral("C.EXTRA = 'N' AND CAST(B.DATAE AS DATE) BETWEEN :INICIO AND :FIM") + filtroA +
              QStringLiteral(" UNION ") + colunas +
              QStringLiteral("C.EXTRA = 'S' AND EXTRACT(YEAR FROM B.DATAE) = :ANTERIOR") + filtroA;
        params[QStringLiteral("INICIO")] = TValue(dtini).toDate();
        params[QStringLiteral("FIM")] = TValue(dtfim).toDate();
        filtro = FiltraEntidade;
    }
    // The first row of a creditor is the one written: by number, then entity.
    return {{sql + QStringLiteral(" ORDER BY 1, 13"), filtro, params}};
}

void TdmGerador2026::Credor(const TArquivoPlano& etapa)
{
    // Reset at the start so identifiers from an earlier run cannot suppress creditors. It is
    // indexed on codigo so Lookup can find an identifier already written.
    cdstemp.Close();
    cdstemp.CreateDataSet();
    cdstemp.EmptyDataSet();
    cdstemp.SetIndexFieldNames(QStringLiteral("codigo"));

    const QString arq = arquivoDa(etapa);
    if (!CRIAR_ARQ(Tipo_Arq, arq))
        return;
    TClientDataSet& t = tabelaDa(etapa);
    PreparaTabela(t);
    SQL(MontaSQLCredor().front());
    // The creditors whose problem is already logged (a creditor has a row per entity).
    QSet<QString> relatados;

    for (qryGeral.First(); !qryGeral.Eof(); qryGeral.Next()) {
        if (Cancelado())
            return;
        const QString codtip = texto(qryGeral, "CODTIP");
        // Type "02" is a person, checked as an 11-digit CPF. Type "01" is checked as a 14-digit
        // CNPJ. Any other type is also formatted to 14 digits.
        const bool pessoa = codtip == QLatin1String("02");
        const QString codif = texto(qryGeral, "CODIF");
        const QString nome = texto(qryGeral, "NOME");
        const QString bruto = texto(qryGeral, "CODCREDOR");
        const QString identificador = Ret(u"I", bruto, pessoa ? 11 : 14);

        QString problema;
        // The checks run in order and the first that fails is the one reported. A blank number is
        // reported as empty before any validity test, and an unknown type is refused only when
        // RecusaTipoCredorDesconhecido is set.
        if (bruto.trimmed().isEmpty())
            problema = QStringLiteral("CPF/CNPJ do Fornecedor ") + nome + QStringLiteral(" (Cod:") + codif +
                       QStringLiteral(") ") + QStringLiteral("não pode ser vazio!!!");
        else if (codtip == QLatin1String("01") && !TEvCheckCNPJ::IsValid(identificador))
            problema = QStringLiteral("CNPJ do Fornecedor ") + nome + QStringLiteral(" (Cod:") + codif +
                       QStringLiteral(") ") + QStringLiteral("Inválido!!!");
        else if (pessoa && !TEvCheckCPF::IsValid(identificador))
            problema = QStringLiteral("CPF do Fornecedor ") + nome + QStringLiteral(" (Cod:") + codif +
                       QStringLiteral(") ") + QStringLiteral("Inválido!!!");
        else if (!pessoa && codtip != QLatin1String("01") && RecusaTipoCredorDesconhecido())
            problema = QStringLiteral("CPF/CPNJ do Fornecedor ") + nome + QStringLiteral(" (Cod:") + codif +
                       QStringLiteral(") ") + QStringLiteral("Inválido!!!");

        // Each creditor without a usable identifier gets its own problem, also
        // when its identifier is already in the file (every blank one is "0"):
        // the court takes an identifier once, so the file holds it once.
        if (!problema.isEmpty() && !relatados.contains(codif)) {
            relatados.insert(codif);
            LOG(QStringLiteral("E"), problema, kCorrecaoFornecedor);
        }
        // Duplicates are caught after logging, by formatted identifier, valid or not. Two
        // creditors with blank numbers are both logged, but only the first is written.
        if (cdstemp.Lookup(QStringLiteral("codigo"), {identificador}))
            continue;
        // Recorded before the record is appended, so any later row with this identifier is skipped
        // even if it belongs to another entity.
        cdstemp.AppendRecord({identificador});

        t.Append();
        poe(t, "idCredor", identificador);
        poe(t, "data", Ret(u"D", valor(qryGeral, "DATA"), 10));
        poe(t, "nome", Ret(u"S", nome, 100));
        poe(t, "inscricaoEstadual", Ret(u"S", QString(), 15));
        poe(t, "inscricaoMunicipal", Ret(u"S", QString(), 15));
        poe(t, "endereco", Ret(u"S", valor(qryGeral, "ENDERECO"), 100));
        poe(t, "cidade", Ret(u"S", valor(qryGeral, "CIDADE"), 50));
        poe(t, "uf", Ret(u"S", valor(qryGeral, "UF"), 2));
        // Postal code, phone and fax are set only when the text is not empty; otherwise the field
        // is left unset.
        if (!texto(qryGeral, "CEP").isEmpty())
            poe(t, "cep", Ret(u"I", valor(qryGeral, "CEP"), 8));
        if (!texto(qryGeral, "FONE").isEmpty())
            poe(t, "fone", Ret(u"I", valor(qryGeral, "FONE"), 10));
        if (!texto(qryGeral, "FAX").isEmpty())
            poe(t, "fax", Ret(u"I", valor(qryGeral, "FAX"), 10));
        poe(t, "tipo", Ret(u"I", valor(qryGeral, "TIPO"), 1));
        poe(t, "numeroRegistro", Ret(u"S", codif, 20));
        t.Post();
    }
    // Closed before the file is finished. A cancelled run returns earlier and leaves it open until
    // the next reset at the top.
    cdstemp.Close();
    Fecha_arq(Tipo_Arq, arq, t.RecordCount(), t);
}

// ---------------------------------------------------------------- departments

std::vector<TConsultaArquivo> TdmGerador2026::MontaSQLDepartamento() const
{
    // Departments holding assets at the start of the year, or that booked a
    // movement during the period (by the day of each date, whatever its time);
    // also those of a unit without a known entity, which the fixed assets file
    // still lists.
    const QString sql = QStringLiteral("SELECT DISTINCT D.EMPRESA_DES AS EMPRESA, S.NOSET_SET AS SETORNOME, ") +
        ChaveSetor() +
        QStringLiteral(" AS CHAVE_SETOR FROM PT_MOVBEM M JOIN PT_CADPAT P ON P.CODIGO_PAT = M.CODIGO_PAT_MOV") +
        MesmoDB(QStringLiteral("P"), QStringLiteral("M")) +
        QStringLiteral(" JOIN PT_CADPATS S ON S.CODIGO_SET = M.CODIGO_SET_MOV") +
        MesmoDB(QStringLiteral("S"), QStringLiteral("M")) +
        QStringLiteral(" JOIN PT_CADPATD D ON D.CODIGO_DES = S.CODIGO_DES_SET") +
        MesmoDB(QStringLiteral("D"), QStringLiteral("M")) +
        QStringLiteral(" LEFT JOIN TABEMPRESA T ON T.EMPRESA = D.EMPRESA_DES") +
        MesmoDB(QStringLiteral("T"), QStringLiteral("M")) +
        QStringLiteral(" WHERE M.TIPO_MOV IN ('A', 'B', 'R') AND ((CAST(M.DT_CONTABIL AS DATE) <= :INICIO "
                       "AND CAST(P.DATAE_PAT AS DATE) <= :INICIO "
                       "AND (P.DTPAG_PAT IS NULL OR CAST(P.DTPAG_PAT AS DATE) > :INICIO)) "
                       "OR (CAST(M.DT_CONTABIL AS DATE) BETWEEN :INICIO AND :FIM))") +
        FiltraDB(QStringLiteral("M"), QStringLiteral("AND")) + QStringLiteral(" ORDER BY 3, 2");
    // The start is January 1 of ExercicioCliente(), so it covers assets held on the first day of
    // the year. The end is the period's last date.
    return {{sql, FiltraEntidade,
                 {{QStringLiteral("INICIO"), QDate(ExercicioCliente(), 1, 1)},
                  {QStringLiteral("FIM"), TValue(dtfim).toDate()}}}};
}

void TdmGerador2026::Departamento(const TArquivoPlano& etapa)
{
    // Departments use a single query, so only the first text is passed to geraArquivo.
    geraArquivo(etapa, MontaSQLDepartamento().front());
}
