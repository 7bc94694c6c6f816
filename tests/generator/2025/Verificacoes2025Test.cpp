// The checks and repairs of a 2025 run before its files: each stop with its
// message, list or report and nothing written; the warnings that let the run
// go on; what each code checks; the repairs, on this client's rows only.
#include "Gerador2025Fixture.h"

#include "Exceptions.h"
#include "MensagensGerador.h"

#include <QDate>

namespace {
using namespace MensagensGerador;

const QString kPlano = QStringLiteral(
    "Existem Atualizações do Plano de Contas que devem ser aplicadas, atualize o plano de contas antes de continuar.");
const QString kOrgao = QStringLiteral("Parâmetros para Orgão/Unidade das Receitas Incorreto, Preencha em Parâmetros!");
const QString kAuxiliar =
    QStringLiteral("Arquivo Auxiliar não Encontrado!, Efetue a atualização dos Arquivos Auxiliares do DAVADI(QORBEL)!");
const QString kNivel11 = QStringLiteral("Corrija antes de Continuar!");
const QString kRelVinculos = QStringLiteral("[relatório dos vínculos]");
const QString kRelReceitas = QStringLiteral("[relatório das receitas de nível 11]");

QString AvisoReceita(const char* contas, const char* diario)
{
    return QStringLiteral("Receitas orçamentárias lançadas no periodo não estão atualizadas no diário Razão.") + CR +
        QStringLiteral("Efetue novamente no diário razão os lançamentos de rotina do periodo! ") + CR + CR +
        QString(16, u'-') + QStringLiteral("TOTAL ORÇAMENTÁRIO DE RECEITAS") + QString(15, u'-') + CR +
        QStringLiteral("MÓDULO CONTAS           = ") + QLatin1String(contas) + CR +
        QStringLiteral("MÓDULO DIÁRIO-SICAP = ") + QLatin1String(diario) + CR + QString(61, u'-');
}

QString AvisoDespesa(const char* contas, const char* diario)
{
    return QStringLiteral("Despesas orçamentárias (OR,GL,ES,AD) lançadas no periodo não estão atualizadas no diário "
                          "Razão. ") +
        CR + QStringLiteral("Efetue novamente no diário razão os lançamentos de rotina do periodo!") + CR + CR +
        QString(13, u'-') + QStringLiteral("TOTAL ORÇAMENTÁRIO DE DESPESAS EMPENHADAS") + QString(11, u'-') + CR +
        QStringLiteral("MÓDULO CONTAS           = ") + QLatin1String(contas) + CR +
        QStringLiteral("MÓDULO DIÁRIO-SICAP = ") + QLatin1String(diario) + CR + QString(65, u'-');
}

// The payment-order list as the events show it: its header, then per order
// block the month, the entity and the orders.
QString ListaPagamentos(std::initializer_list<const char*> blocos)
{
    QStringList partes{QStringLiteral("[lista] Foram encontrados alguns pagamentos sem especificação do empenho!")};
    for (const char* b : blocos)
        partes << QString::fromUtf8(b);
    return partes.join(QStringLiteral(" / "));
}

// Rows of the data a case adds or changes.
const char* kReceitaDaEntidade = "INSERT INTO RECDIS (DB, FICHA, EMPRESA, EXTRA) VALUES (1, 4001, 1, 'N');";

// A commitment on budget line 1 whose resource link differs from the line's.
const char* kVinculoTrocado =
    "INSERT INTO DESPES (DB, PKEMP, PKEMPA, NEMPG, FICHA, VINGRUPO, VINCODIGO, VADEM, DATAE, TPEM) "
    "VALUES (1, 4001, 4001, 4001, 1, '01', '0002', 10.5, '2025-05-05', 'OR');";

// The window port, which also keeps the order of reports, lists and message
// boxes as the user meets them.
class PortaOrdenada : public PortaGravada {
public:
    explicit PortaOrdenada(const RecordingUi& ui) : m_ui(ui) {}
    void ImprimeRelatorio(TRelatorioGeracao relatorio, TDataSet& dados) override
    {
        PortaGravada::ImprimeRelatorio(relatorio, dados);
        marcas.push_back({m_ui.boxes.size(),
            relatorio == TRelatorioGeracao::ErroVinculo       ? kRelVinculos
                : relatorio == TRelatorioGeracao::ErroReceita ? kRelReceitas
                                                              : QStringLiteral("[log]")});
    }
    void MostraListaErros(const QStringList& linhas) override
    {
        PortaGravada::MostraListaErros(linhas);
        QStringList partes{QStringLiteral("[lista] ") + linhas.value(0)};
        for (const QString& l : linhas)
            if (l.startsWith(QStringLiteral("Mês: ")) || l.startsWith(QStringLiteral("Empresa: ")) ||
                l.startsWith(QStringLiteral("Lista de Ordens de Pagamento: ")))
                partes << l;
        marcas.push_back({m_ui.boxes.size(), partes.join(QStringLiteral(" / "))});
    }
    // The message boxes with the reports and lists where they came.
    QStringList Eventos() const
    {
        QStringList eventos;
        size_t m = 0;
        for (size_t b = 0; b <= m_ui.boxes.size(); ++b) {
            for (; m < marcas.size() && marcas[m].first == b; ++m)
                eventos << marcas[m].second;
            if (b < m_ui.boxes.size())
                eventos << m_ui.boxes[b].Text;
        }
        return eventos;
    }
    void Limpa()
    {
        marcas.clear();
        relatorios.clear();
        listas.clear();
    }

    std::vector<std::pair<size_t, QString>> marcas;

private:
    const RecordingUi& m_ui;
};

// A run that reaches its end, or stops, on the fixture with a case's rows.
struct CasoRun {
    const char* nome;
    const char* codigo;
    QString sql; // the case's rows, loaded with the fixture
    QStringList eventos;
};

class Verificacoes2025 : public Gerador2025Fixture {
protected:
    // Each case on a database of its own, with no file chosen: what the user
    // meets, in order, and whether the run stopped.
    void RodaCasos(std::span<const CasoRun> casos)
    {
        for (const CasoRun& c : casos) {
            SCOPED_TRACE(c.nome);
            Prepara(c.sql);
            Roda(QString::fromLatin1(c.codigo), {});
            EXPECT_EQ(Eventos(), c.eventos);
            EXPECT_EQ(gerador->GetParar(), c.eventos.value(c.eventos.size() - 1) != kSucesso);
            TearDown();
            Limpa();
        }
    }

    QStringList Eventos() const { return ordem.Eventos(); }
    void Limpa()
    {
        ui.boxes.clear();
        ordem.Limpa();
    }
    void Executa(const QString& sql)
    {
        for (const QString& comando : sql.split(QLatin1Char(';'), Qt::SkipEmptyParts))
            if (!comando.trimmed().isEmpty())
                dm->Conexao.ExecSQL(comando);
    }
    QString LogMirva() const { return pastaExe + QStringLiteral("LOG_MIRVA.XML"); }

    PortaOrdenada ordem{ui};
};

struct CasoParada {
    const char* nome;
    const char* codigo;
    QString sql; // what breaks the check, on the database a first run passed on
    QStringList eventos;
    std::vector<std::string> linhasRelatorio = {};
    bool semAuxiliar = false;
};

} // namespace

// Every check that stops the run does so with its own message (and report),
// after the warnings of the checks before it, and leaves everything as the
// previous run left it: its status rows, no folder, no log file, no record
// tables. The other client's rows never make a check pass or fail.
TEST_F(Verificacoes2025, EachCheckStopsTheRunBeforeItsFiles)
{
    const CasoParada casos[] = {
        {"chart without the 2016 account, which only the other client has", "05",
            QStringLiteral("DELETE FROM CONPLA_TCE WHERE DB = 1 AND BALCO = '11214710000000000';"
                           "INSERT INTO CONPLA_TCE (DB, BALCO, TIPO, N1) VALUES (2, '11214710000000000', 'A', "
                           "'11214710000000000');"),
            {kPlano}},
        {"chart whose account 4339109 is not analytic here, only at the other client", "00",
            QStringLiteral("UPDATE CONPLA_TCE SET TIPO = 'S' WHERE DB = 1 AND BALCO = '43391090000000000';"
                           "INSERT INTO CONPLA_TCE (DB, BALCO, TIPO, N1) VALUES (2, '43391090000000000', 'A', "
                           "'43391090000000000');"),
            {kPlano}},
        {"chart without the account 4339109", "14",
            QStringLiteral("DELETE FROM CONPLA_TCE WHERE DB = 1 AND BALCO = '43391090000000000';"), {kPlano}},
        {"entity without its unit code (the other client's entity 1 has one)", "05",
            QStringLiteral("UPDATE TABEMPRESA SET CODLO_TCE = NULL WHERE DB = 1 AND EMPRESA = 1;"), {kOrgao}},
        {"entity whose unit code has no unit part", "00",
            QStringLiteral("UPDATE TABEMPRESA SET CODLO_TCE = '02' WHERE DB = 1 AND EMPRESA = 1;"), {kOrgao}},
        {"auxiliary revenue file missing", "05", QString(), {kAuxiliar}, {}, true},
        {"resource links differ; another client's annulment of the same key does not clear it", "05",
            QLatin1String(kVinculoTrocado) +
                QStringLiteral(
                    "INSERT INTO DESPES (DB, PKEMP, PKEMPA, NEMPG, FICHA, VINGRUPO, VINCODIGO, VADEM, DATAE, TPEM) "
                    "VALUES (2, 4001, 4001, 4001, 1, '01', '0001', -10.5, '2025-05-06', 'RD');"
                    // the same mismatch at the other client: not in the report
                    "INSERT INTO DESPES (DB, PKEMP, PKEMPA, NEMPG, FICHA, VINGRUPO, VINCODIGO, VADEM, DATAE, TPEM) "
                    "VALUES (2, 4002, 4002, 4002, 1, '01', '0002', 99, '2025-05-05', 'OR');"
                    "INSERT INTO VINCODIGO (DB, VINGRUPO, VINCODIGO, VINCULO_TCE) VALUES (2, '01', '0002', "
                    "'1600000');"),
            // the report is on the screen before the box that ends the run
            {kRelVinculos, kVinculos},
            {"i:4001 | '01' | '0002' | '1600000' | i:1 | '01' | '0001' | '1500000' | c:10.5000"}},
        {"the journal's warnings and the payment orders come before the resource check", "05",
            QLatin1String(kVinculoTrocado) + QLatin1String(kReceitaDaEntidade) +
                QStringLiteral("INSERT INTO RECEIT (DB, NLANC, FICHA, VAREC, DTLAN) VALUES (1, 4001, 4001, 50, "
                               "'2025-05-20 10:00:00');"
                               "INSERT INTO ORDPAG (DB, ORDPG, ORDPGSEQ, EMPRESA, COMP, DTPAG, DATAE) "
                               "VALUES (1, 4001, 4001, 1, 'S', '2025-05-10', '2025-05-02');"),
            {ListaPagamentos({"Mês: 5", "Empresa: 1", "Lista de Ordens de Pagamento: 4001"}),
                AvisoReceita("50,00", "0,00"), AvisoDespesa("10,50", "0,00"), kRelVinculos, kVinculos}},
        // A suite that keeps the monthly balances in its partitions: the other
        // client's balance does not count.
        {"no trial balance of the month (the other client has one)", "05",
            QStringLiteral("ALTER TABLE CONPLA_TCE_MES ADD DB INTEGER; UPDATE CONPLA_TCE_MES SET DB = 1;"
                           "DELETE FROM CONPLA_TCE_MES WHERE DB = 1 AND UG = 1 AND MES = 5;"
                           "INSERT INTO CONPLA_TCE_MES (DB, UG, MES) VALUES (2, 1, 5);"),
            {kBalancete}},
        {"the year-end remittance needs December's trial balance", "13",
            QStringLiteral("DELETE FROM CONPLA_TCE_MES WHERE UG = 1 AND MES = 12;"), {kBalancete}},
        {"the resource check comes before the trial balance", "05",
            QLatin1String(kVinculoTrocado) + QStringLiteral("DELETE FROM CONPLA_TCE_MES WHERE MES = 5;"),
            {kRelVinculos, kVinculos},
            {"i:4001 | '01' | '0002' | '1600000' | i:1 | '01' | '0001' | '1500000' | c:10.5000"}},
        {"13: the client has no closing entries (the other client has)", "13",
            QStringLiteral(
                "DELETE FROM CONDIA_TCE WHERE DB = 1 AND IE IN (33, 34);"
                "INSERT INTO CONDIA_TCE (DB, UG, IE, DATAE, DEBIT, CREDI) VALUES (2, 1, 33, '2025-12-31', 0, 0);"),
            {kEncerramento}},
        {"14: the second entity has no closing entries", "14",
            QStringLiteral("DELETE FROM CONDIA_TCE WHERE DB = 1 AND UG = 2 AND IE IN (33, 34);"),
            {EncerramentoDa("2")}},
        {"level-11 revenue code", "00",
            QStringLiteral("INSERT INTO RECTAB (DB, CODRE, NOMRE, NIVEL, TIPO, VALIDO) "
                           "VALUES (1, '1112.50.0.1.00.00.00.01', 'IPTU QUEBRADO', 11, 'A', 'S');"),
            {kRelReceitas, kNivel11}, {"'1112.50.0.1.00.00.00.01' | 'IPTU QUEBRADO' | i:11"}},
        {"level-11 revenue code found after the period's checks pass", "14",
            QStringLiteral("INSERT INTO RECTAB (DB, CODRE, NOMRE, NIVEL, TIPO, VALIDO) "
                           "VALUES (1, '1112.50.0.1.00.00.00.01', 'IPTU QUEBRADO', 11, 'A', 'S');"),
            {kRelReceitas, kNivel11}, {"'1112.50.0.1.00.00.00.01' | 'IPTU QUEBRADO' | i:11"}},
        {"a code outside 00 to 14", "15", QString(), {QStringLiteral("error")}},
    };
    for (const CasoParada& c : casos) {
        SCOPED_TRACE(c.nome);
        Prepara();
        // A run that passes leaves its status rows behind.
        Roda(QStringLiteral("05"), {QStringLiteral("Funcao.xml")});
        ASSERT_FALSE(gerador->GetParar());
        const std::vector<std::string> situacoes = Situacoes();
        ASSERT_FALSE(situacoes.empty());
        ASSERT_TRUE(QDir(saida).removeRecursively());
        EscreveArquivo(LogMirva(), "<old/>");

        Executa(c.sql);
        if (c.semAuxiliar) {
            ASSERT_TRUE(QFile::remove(base + QStringLiteral("DAVADI/MIRVA_RECEITAS_2013.XML")));
        }
        Limpa();
        Roda(QString::fromLatin1(c.codigo), {QStringLiteral("Funcao.xml"), QStringLiteral("Orgao.xml")});

        EXPECT_TRUE(gerador->GetParar());
        EXPECT_EQ(Eventos(), c.eventos);
        if (!c.linhasRelatorio.empty()) {
            ASSERT_FALSE(ordem.relatorios.empty());
            EXPECT_EQ(ordem.relatorios[0].second, c.linhasRelatorio);
        }
        EXPECT_EQ(Situacoes(), situacoes);
        EXPECT_FALSE(QDir(saida).exists());
        // The earlier run's log is not this run's, and a stopped run writes none.
        EXPECT_FALSE(QFile::exists(LogMirva()));
        EXPECT_EQ(Gerador().ArquivoLog(), QString());
        EXPECT_EQ(Gerador().AcpAtual(), nullptr);
        TearDown();
    }
}

// The journal comparisons and the payment-order list only warn: the run goes
// on to its end. The expense is compared only when the revenue differs; a
// receipt counts by its day, whatever its time; the other client's rows,
// other entities' lines, extra-budget lines and closing entries do not count.
TEST_F(Verificacoes2025, JournalComparisonsAndPaymentOrdersOnlyWarn)
{
    const QString receitaDoMes = QLatin1String(kReceitaDaEntidade) +
        QStringLiteral(
            "INSERT INTO RECEIT (DB, NLANC, FICHA, VAREC, DTLAN) VALUES (1, 4001, 4001, 1000, '2025-05-02 08:00:00');"
            // the last moment of the period's last day
            "INSERT INTO RECEIT (DB, NLANC, FICHA, VAREC, DTLAN) VALUES (1, 4002, 4001, 234.56, '2025-05-31 23:59:59');"
            // outside the period on either side
            "INSERT INTO RECEIT (DB, NLANC, FICHA, VAREC, DTLAN) VALUES (1, 4003, 4001, 7, '2025-04-30 23:59:59');"
            "INSERT INTO RECEIT (DB, NLANC, FICHA, VAREC, DTLAN) VALUES (1, 4004, 4001, 9, '2025-06-01 00:00:00');"
            // the other client's receipt on a line of the same number
            "INSERT INTO RECDIS (DB, FICHA, EMPRESA, EXTRA) VALUES (2, 4001, 1, 'N');"
            "INSERT INTO RECEIT (DB, NLANC, FICHA, VAREC, DTLAN) VALUES (2, 4001, 4001, 500, '2025-05-10 00:00:00');"
            // another entity's line and an extra-budget line
            "INSERT INTO RECDIS (DB, FICHA, EMPRESA, EXTRA) VALUES (1, 4002, 2, 'N');"
            "INSERT INTO RECEIT (DB, NLANC, FICHA, VAREC, DTLAN) VALUES (1, 4005, 4002, 300, '2025-05-10 00:00:00');"
            "INSERT INTO RECDIS (DB, FICHA, EMPRESA, EXTRA) VALUES (1, 4003, 1, 'S');"
            "INSERT INTO RECEIT (DB, NLANC, FICHA, VAREC, DTLAN) VALUES (1, 4006, 4003, 400, '2025-05-10 00:00:00');");
    auto diarioReceita = [](const char* credito) {
        return QStringLiteral("INSERT INTO CONDIA_TCE (DB, UG, IE, BALCO, DATAE, DEBIT, CREDI) "
                              "VALUES (1, 1, 10, '62120000000000000', '2025-05-31', 0, %1);"
                              "INSERT INTO CONDIA_TCE (DB, UG, IE, BALCO, DATAE, DEBIT, CREDI) "
                              "VALUES (1, 1, 10, '62130000000000000', '2025-05-15', 34.56, 34.56);"
                              // a closing entry, another entity, the other client, another month
                              "INSERT INTO CONDIA_TCE (DB, UG, IE, BALCO, DATAE, DEBIT, CREDI) "
                              "VALUES (1, 1, 33, '62120000000000000', '2025-05-31', 0, 80);"
                              "INSERT INTO CONDIA_TCE (DB, UG, IE, BALCO, DATAE, DEBIT, CREDI) "
                              "VALUES (1, 2, 10, '62120000000000000', '2025-05-31', 0, 80);"
                              "INSERT INTO CONDIA_TCE (DB, UG, IE, BALCO, DATAE, DEBIT, CREDI) "
                              "VALUES (2, 1, 10, '62120000000000000', '2025-05-31', 0, 80);"
                              "INSERT INTO CONDIA_TCE (DB, UG, IE, BALCO, DATAE, DEBIT, CREDI) "
                              "VALUES (1, 1, 10, '62120000000000000', '2025-06-01', 0, 80);")
            .arg(QLatin1String(credito));
    };
    const QString despesaDoMes =
        QStringLiteral("INSERT INTO DESPES (DB, PKEMP, PKEMPA, NEMPG, FICHA, VINGRUPO, VINCODIGO, VADEM, DATAE, TPEM) "
                       "VALUES (1, 4001, 4001, 4001, 1, '01', '0001', 300, '2025-05-10', 'OR');"
                       // an annulment and a kind that is not a commitment of the budget
                       "INSERT INTO DESPES (DB, PKEMP, PKEMPA, NEMPG, FICHA, VINGRUPO, VINCODIGO, VADEM, DATAE, TPEM) "
                       "VALUES (1, 4002, 4001, 4001, 1, '01', '0001', -100, '2025-05-11', 'AN');"
                       "INSERT INTO DESPES (DB, PKEMP, PKEMPA, NEMPG, FICHA, VINGRUPO, VINCODIGO, VADEM, DATAE, TPEM) "
                       "VALUES (1, 4003, 4003, 4003, 1, '01', '0001', 55, '2025-05-11', 'DA');");
    const QString diarioDespesa = QStringLiteral("INSERT INTO CONDIA_TCE (DB, UG, IE, BALCO, DATAE, DEBIT, CREDI) "
                                                 "VALUES (1, 1, 10, '52292010100000000', '2025-05-10', 300, 0);");
    const QString pagamentos = QStringLiteral("INSERT INTO ORDPAG (DB, ORDPG, ORDPGSEQ, EMPRESA, COMP, DTPAG, DATAE) "
                                              "VALUES (1, 4001, 4001, 1, 'S', '2025-05-10', '2025-04-28');"
                                              "INSERT INTO ORDPAG (DB, ORDPG, ORDPGSEQ, EMPRESA, COMP, DTPAG, DATAE) "
                                              "VALUES (2, 4002, 4002, 1, 'S', '2025-05-10', '2025-04-28');");

    const CasoRun casos[] = {
        {"the totals agree, the receipt of the last evening included", "05", receitaDoMes + diarioReceita("1234.56"),
            {kSucesso}},
        {"the revenue differs, the expense agrees: one warning", "05", receitaDoMes + diarioReceita("1000"),
            {AvisoReceita("1.234,56", "1.000,00"), kSucesso}},
        {"both differ: two warnings, revenue first", "05", receitaDoMes + diarioReceita("1000") + despesaDoMes,
            {AvisoReceita("1.234,56", "1.000,00"), AvisoDespesa("300,00", "0,00"), kSucesso}},
        {"journal above the module", "05", diarioReceita("1000") + despesaDoMes + diarioDespesa,
            {AvisoReceita("0,00", "1.000,00"), kSucesso}},
        {"the expense differs alone: not compared", "05", receitaDoMes + diarioReceita("1234.56") + despesaDoMes,
            {kSucesso}},
        {"payment orders without commitment of this client are listed", "05", pagamentos,
            {ListaPagamentos({"Mês: 4", "Empresa: 1", "Lista de Ordens de Pagamento: 4001"}), kSucesso}},
        // Paid on the period's last day: listed; the day after it or in the
        // year before: not (either would join the first order's list).
        {"payment orders up to the period's last day of its year", "05",
            pagamentos +
                QStringLiteral("INSERT INTO ORDPAG (DB, ORDPG, ORDPGSEQ, EMPRESA, COMP, DTPAG, DATAE) "
                               "VALUES (1, 4003, 4003, 2, 'S', '2025-05-31', '2025-05-02');"
                               "INSERT INTO ORDPAG (DB, ORDPG, ORDPGSEQ, EMPRESA, COMP, DTPAG, DATAE) "
                               "VALUES (1, 4004, 4004, 1, 'S', '2025-06-01', '2025-04-28');"
                               "INSERT INTO ORDPAG (DB, ORDPG, ORDPGSEQ, EMPRESA, COMP, DTPAG, DATAE) "
                               "VALUES (1, 4005, 4005, 1, 'S', '2024-12-20', '2025-04-28');"),
            {ListaPagamentos({"Mês: 4", "Empresa: 1", "Lista de Ordens de Pagamento: 4001", "Mês: 5", "Empresa: 2",
                 "Lista de Ordens de Pagamento: 4003"}),
                kSucesso}},
        {"the budget remittance runs none of the period's checks", "00",
            receitaDoMes + diarioReceita("1") + despesaDoMes + pagamentos +
                QStringLiteral("DELETE FROM CONPLA_TCE_MES; DELETE FROM CONDIA_TCE WHERE IE IN (33, 34);"),
            {kSucesso}},
    };
    RodaCasos(casos);
}

// The period's checks by code: each month and year-end remittance needs the
// entity's trial balance of its closing month; "13" needs closing entries in
// the client's journal, any entity's; "14" needs them of every entity with
// budget lines of this client, and names the first without.
TEST_F(Verificacoes2025, PeriodChecksPerCode)
{
    const QString soCamara = QStringLiteral("DELETE FROM CONDIA_TCE WHERE DB = 1 AND UG = 1 AND IE IN (33, 34);");
    const QString soPrefeitura = QStringLiteral("DELETE FROM CONDIA_TCE WHERE DB = 1 AND UG = 2 AND IE IN (33, 34);");
    const QString outroCliente = QStringLiteral(
        "INSERT INTO CONDIA_TCE (DB, UG, IE, DATAE, DEBIT, CREDI) VALUES (2, 1, 33, '2025-12-31', 0, 0);"
        "INSERT INTO CONDIA_TCE (DB, UG, IE, DATAE, DEBIT, CREDI) VALUES (2, 2, 34, '2025-12-31', 0, 0);");
    const CasoRun casos[] = {
        {"13 with the closing entries of one entity", "13", soPrefeitura, {kSucesso}},
        {"14 with the same: the second entity is named", "14", soPrefeitura, {EncerramentoDa("2")}},
        {"14 names the first entity without, whatever the other client has", "14", soCamara + outroCliente,
            {EncerramentoDa("1")}},
        {"14 with every entity closed", "14", QString(), {kSucesso}},
        {"14 does not ask for the other client's entities", "14",
            QStringLiteral("INSERT INTO DESDIS (DB, FICHA, EMPRESA, EXTRA, DOTAC) VALUES (2, 4001, 4003, 'N', 10);"),
            {kSucesso}},
        {"a month does not look at closing entries", "05",
            QStringLiteral("DELETE FROM CONDIA_TCE WHERE IE IN (33, 34);"), {kSucesso}},
        {"a month needs its own balance, not the others'", "02",
            QStringLiteral("DELETE FROM CONPLA_TCE_MES WHERE MES <> 2;"), {kSucesso}},
        {"the balance is the chosen entity's", "05",
            QStringLiteral("DELETE FROM CONPLA_TCE_MES WHERE UG = 1 AND MES = 5;"), {kBalancete}},
        {"the budget remittance needs neither", "00",
            QStringLiteral("DELETE FROM CONPLA_TCE_MES; DELETE FROM CONDIA_TCE WHERE IE IN (33, 34);"), {kSucesso}},
    };
    RodaCasos(casos);
}

// The unit code of the revenue is the entity's as it stands: it need not be
// a budget unit of the client's catalogue.
TEST_F(Verificacoes2025, RevenueUnitIsTheEntitysCode)
{
    Prepara(QStringLiteral("UPDATE TABEMPRESA SET CODLO_TCE = '090300' WHERE DB = 1 AND EMPRESA = 1;"));
    Roda(QStringLiteral("05"), {});
    EXPECT_EQ(Eventos(), QStringList{kSucesso});
    EXPECT_EQ(Gerador().EmpresaReceita, QStringLiteral("1"));
    EXPECT_EQ(Gerador().UnidadeReceita, QStringLiteral("0300"));
}

// The repairs of the chart, the accounts and the journal touch this client's
// rows only, with the entity's journal lock lifted for them and given back;
// the other client's journal, under its own lock, is not reached.
TEST_F(Verificacoes2025, RepairsKeepToThisClient)
{
    Prepara(QStringLiteral(
        "INSERT INTO CONPLA_TCE (DB, BALCO, TIPO, N1) VALUES (2, '111110210000000000', 'A', '111110210000000000');"
        "INSERT INTO CONPLA_TCE (DB, BALCO, TIPO, N1) VALUES (2, '11111021000000000', 'A', '111110210000000000');"
        "INSERT INTO DESCON (DB, BALCO, BALCO_TCE) VALUES (2, '111110210000000000', '111110210000000000');"
        "INSERT INTO CONDIA_TCE (DB, BALCO, DATAE) VALUES (2, '111110210000000000', '2025-01-15');"
        "CREATE TABLE TRAVA_MUDANCAS (DB INTEGER, TRAVA DATE);"
        "SET TERM ^ ;"
        "CREATE TRIGGER TABEMPRESA_TRAVA FOR TABEMPRESA AFTER UPDATE AS BEGIN "
        "  IF (OLD.TRAVADIARIO IS DISTINCT FROM NEW.TRAVADIARIO) THEN "
        "    INSERT INTO TRAVA_MUDANCAS VALUES (NEW.DB, NEW.TRAVADIARIO); END^"
        // The suite refuses journal changes on or before an entity's lock date.
        "CREATE EXCEPTION DIARIO_TRAVADO 'diario travado'^"
        "CREATE TRIGGER CONDIA_TRAVA FOR CONDIA_TCE BEFORE UPDATE AS BEGIN "
        "  IF (EXISTS (SELECT 1 FROM TABEMPRESA E WHERE E.DB = NEW.DB AND E.EMPRESA = 1 "
        "      AND E.TRAVADIARIO >= NEW.DATAE)) THEN EXCEPTION DIARIO_TRAVADO; END^"
        "SET TERM ; ^"));
    Roda(QStringLiteral("05"), {});
    EXPECT_EQ(Eventos(), QStringList{kSucesso});

    EXPECT_EQ(Coluna(QStringLiteral("SELECT DB || ' ' || BALCO || ' ' || N1 FROM CONPLA_TCE "
                                    "WHERE BALCO STARTING WITH '1111102' ORDER BY DB, BALCO, N1")),
        (std::vector<std::string>{"'1 11111021000000000 11111021000000000'", "'2 11111021000000000 111110210000000000'",
            "'2 111110210000000000 111110210000000000'"}));
    EXPECT_EQ(Coluna(QStringLiteral("SELECT DB || ' ' || BALCO_TCE FROM DESCON WHERE BALCO IS NOT NULL ORDER BY DB")),
        (std::vector<std::string>{"'1 11111021000000000'", "'2 111110210000000000'"}));
    EXPECT_EQ(Coluna(QStringLiteral("SELECT DB || ' ' || BALCO FROM CONDIA_TCE WHERE BALCO IS NOT NULL ORDER BY DB")),
        (std::vector<std::string>{"'1 11111021000000000'", "'2 111110210000000000'"}));
    EXPECT_EQ(Coluna(QStringLiteral("SELECT TRAVADIARIO FROM TABEMPRESA ORDER BY DB, EMPRESA")),
        (std::vector<std::string>{"D:2025-02-28", "null", "D:2025-01-31"}));
    EXPECT_EQ(Coluna(QStringLiteral("SELECT DB FROM TRAVA_MUDANCAS")), (std::vector<std::string>{"i:1", "i:1"}));
}

// A repair that fails undoes all of it, the lock included, and the error
// leaves the run before any file.
TEST_F(Verificacoes2025, FailedRepairLeavesTheLockAndTheChart)
{
    Prepara(QStringLiteral("CREATE EXCEPTION DESCON_FALHA 'descon falhou';"
                           "SET TERM ^ ;"
                           "CREATE TRIGGER DESCON_FALHA FOR DESCON BEFORE UPDATE AS BEGIN EXCEPTION DESCON_FALHA; END^"
                           "SET TERM ; ^"));
    EXPECT_THROW(Roda(QStringLiteral("05"), {QStringLiteral("Funcao.xml")}), EDatabaseError);
    EXPECT_FALSE(dm->Conexao.InTransaction());
    EXPECT_EQ(Coluna(QStringLiteral("SELECT TRAVADIARIO FROM TABEMPRESA WHERE DB = 1 AND EMPRESA = 1")),
        std::vector<std::string>{"D:2025-02-28"});
    EXPECT_EQ(Coluna(QStringLiteral("SELECT BALCO FROM CONPLA_TCE WHERE DB = 1 AND BALCO STARTING WITH '1111102'")),
        std::vector<std::string>{"'111110210000000000'"});
    EXPECT_FALSE(QDir(saida).exists());
    EXPECT_TRUE(Eventos().isEmpty());
}
