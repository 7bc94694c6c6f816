// The budget-law and planning files of the initial budget: the budget laws,
// the budgeted revenue, the initial appropriations, the fiscal goals and the
// multi-year plan's actions, on the fixture of two clients.
#include "Gerador2025Fixture.h"

#include "DataPacket.h"
#include "Exceptions.h"
#include "PlanoEra.h"

#include <optional>

namespace {
const QString kLei = QStringLiteral("LeiOrcamentaria.xml");
const QString kLoaReceita = QStringLiteral("LoaReceita.xml");
const QString kLoaDespesa = QStringLiteral("LoaDespesa.xml");
const QString kMetas = QStringLiteral("MetaFiscalAnexoI.xml");
const QString kPpa = QStringLiteral("Ppa.xml");

// The records of a written file (each the text between its element's tags)
// that hold every one of `partes`.
QStringList Registros(const QString& xml, const QString& elemento, const QStringList& partes)
{
    QStringList achados;
    const QStringList registros = xml.split(QLatin1Char('<') + elemento + QLatin1Char('>'));
    for (qsizetype i = 1; i < registros.size(); ++i) {
        bool todas = true;
        for (const QString& parte : partes)
            todas = todas && registros[i].contains(parte);
        if (todas)
            achados << registros[i];
    }
    return achados;
}

QString Elemento(const QString& registro, const QString& nome)
{
    return registro.section(QLatin1Char('<') + nome + QLatin1Char('>'), 1).section(QLatin1Char('<'), 0, 0);
}
} // namespace

class Leis2025 : public Gerador2025Fixture {
protected:
    QString CaminhoMetas() const { return base + QStringLiteral("ARQ2025/LDOMETAS.XML"); }
};

// The initial budget of the prefecture: every file byte for byte, the status
// rows and the error log. The fixture shows the newest of two plan laws, the
// guidelines law without its publication date (logged) and the budget law
// without its own (which this layout does not ask for); twelfths cut to
// cents with December taking the rest; the revenue forecast with the
// deductions of the prefecture's lines only, each kind its own record, and a
// level-9 account that keeps its sibling's deductions apart; the plan's
// actions with the changes in force before the exercise only. No row of
// client 2 and none of the chamber reaches a file.
TEST_F(Leis2025, InitialBudgetRun)
{
    PreparaAreas({"leis"});
    EscreveArquivo(CaminhoMetas(),
        PacoteMetas({{"1", "1500000.00"}, {"2", "1400000"}, {"3", "1450000.10"}, {"4", "1300000"}, {"5", "100000"},
            {"6", "-50000"}, {"7", "800000"}}));
    const QStringList arquivos{kLei, kLoaReceita, kLoaDespesa, kMetas, kPpa};
    Roda(QStringLiteral("00"), arquivos);
    ASSERT_FALSE(gerador->GetParar());

    QStringList esperados = arquivos;
    esperados.sort();
    EXPECT_EQ(ArquivosEscritos(gerador->GetPathXML()), esperados);
    for (const QString& arquivo : arquivos) {
        SCOPED_TRACE(arquivo.toStdString());
        const QString escrito = QString::fromLatin1(LeBytes(gerador->GetPathXML() + arquivo));
        EXPECT_EQ(escrito, QString::fromLatin1(Esperado2025(QStringLiteral("00"), arquivo)));
        for (const char* alheio : {"OUTR", "7777", "999", "2700"})
            EXPECT_FALSE(escrito.contains(QLatin1String(alheio))) << alheio;
    }
    EXPECT_EQ(Situacoes(),
        (std::vector<std::string>{
            "Ppa.xml | i:0 | Orçamento | i:3",
            "MetaFiscalAnexoI.xml | i:1 | Orçamento | i:1",
            "LoaDespesa.xml | i:1 | Orçamento | i:4",
            "LoaReceita.xml | i:1 | Orçamento | i:8",
            "LeiOrcamentaria.xml | i:0 | Orçamento | i:1",
        }));
    EXPECT_EQ(LogDoArquivo(pastaExe + QStringLiteral("LOG_MIRVA.XML")),
        (std::vector<std::string>{
            "'LeiOrcamentaria.xml' | 'Impeditivo' | 'O Campo Data de Publicação LDO não foi preenchido "
            "corretamente!, Inválido!!!' | 'Entre no Módulo PPA/LDO, em \"Programas LDO\" acesse \"Lei LDO\"> "
            "Preencha os Campo Necessários!'",
            "'Ppa.xml' | 'Impeditivo' | 'Programa: 0002 ProjetoAtiv: 1001 - Se o Campo \"Meta\" para o Ano 2 for "
            "Igual a Zero ou Vázio, Não poderá haver Valor no Campo \"Valor\" para o ano 2!, Inválido!!!' | 'Entre "
            "no Módulo PPA/LDO, em \"Programas PPA\" acesse \"Programas\"> Preencha os Campo Necessários!'",
        }));
    EXPECT_EQ(ui.texts(), QStringList{QStringLiteral("Arquivos gerados com erros Impeditivos!")});
}

// The budget law is read from one parameter row: of two laws of one date the
// highest number, with its own publication date and percentage, though the
// other was typed first.
TEST_F(Leis2025, BudgetLawOfTwoRowsOfOneDate)
{
    PreparaAreas({"leis"}, QStringLiteral("INSERT INTO PARAMORC (DB, LEI, DTLEI, DTPUBLICACAO, PERCE) "
                                          "VALUES (1, '310/2024', '2024-12-15', '2024-12-20', 25.00);"));
    Roda(QStringLiteral("00"), {kLei});
    ASSERT_FALSE(gerador->GetParar());
    const QString xml = QString::fromLatin1(LeBytes(gerador->GetPathXML() + kLei));
    QStringList lei;
    for (const char* elemento : {"numeroLoa", "dataLoa", "dataPublicacaoLoa", "percentualCreditoAdicional"})
        lei += Valores(xml, QStringLiteral("LeiOrcamentaria"), QLatin1String(elemento));
    EXPECT_EQ(lei, (QStringList{QStringLiteral("310/2024"), QStringLiteral("2024-12-15"), QStringLiteral("2024-12-20"),
                                QStringLiteral("0025")}));
}

// The chamber's budgeted revenue from the same code: its own line and its own
// deductions ("93" and "95"), none of the prefecture's, and the resource of its
// own line although the prefecture's lines come first.
TEST_F(Leis2025, BudgetedRevenueOfTheOtherEntity)
{
    struct Caso {
        const char* conta;
        const char* operacao;
        const char* valor;
        const char* recurso;
    };
    const Caso casos[] = {
        {"1000000000000000", "101", "500.00", "00000000000000"},
        {"1321001101000000", "101", "555.00", "27000000010003"},
        {"1321001101000000", "104", "25.00", "27000000010003"},
        {"1321001101000000", "105", "30.00", "27000000010003"},
    };
    PreparaAreas({"leis"});
    Roda(QStringLiteral("00"), {kLoaReceita}, QStringLiteral("2"));
    ASSERT_FALSE(gerador->GetParar());
    const QString xml = QString::fromLatin1(LeBytes(gerador->GetPathXML() + kLoaReceita));
    EXPECT_EQ(xml.count(QStringLiteral("<LoaReceita>")), int(std::size(casos)));
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.conta) + "/" + c.operacao);
        const QStringList r = Registros(xml, QStringLiteral("LoaReceita"),
            {QStringLiteral("<idContaReceitaOrcamentaria>%1<").arg(QLatin1String(c.conta)),
                QStringLiteral("<tipoOperacaoReceita>%1<").arg(QLatin1String(c.operacao))});
        ASSERT_EQ(r.size(), 1);
        EXPECT_EQ(Elemento(r[0], QStringLiteral("valorReceitaOrcada")), QLatin1String(c.valor));
        EXPECT_EQ(Elemento(r[0], QStringLiteral("idRecursoVinculado")), QLatin1String(c.recurso));
        EXPECT_EQ(Elemento(r[0], QStringLiteral("idOrgao")), QStringLiteral("02"));
    }
}

// References of one operation kind are one deduction record: with a "97"
// beside the prefecture's "95" on 1321.00.1.1.01 (both "105") the record
// carries their sum, and its bimonthly goals are a sixth of the sum.
TEST_F(Leis2025, DeductionReferencesOfOneKindAreOneRecord)
{
    PreparaAreas({"leis"}, QStringLiteral("INSERT INTO RECORC_DEDUCOES (DB, FICHA, CODRE, CODRE_REF, VALOR) "
                                          "VALUES (1, 2010, '1321.00.1.1.01.00.00.00', '9713.21.0.0.00.00.00.00', -7.00);"));
    Roda(QStringLiteral("00"), {kLoaReceita});
    ASSERT_FALSE(gerador->GetParar());
    const QString xml = QString::fromLatin1(LeBytes(gerador->GetPathXML() + kLoaReceita));
    const QStringList r = Registros(xml, QStringLiteral("LoaReceita"),
        {QStringLiteral("<idContaReceitaOrcamentaria>1321001101000000<"), QStringLiteral("<tipoOperacaoReceita>105<")});
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(Elemento(r[0], QStringLiteral("valorReceitaOrcada")), QStringLiteral("47.00"));
    for (int b = 1; b <= 6; ++b)
        EXPECT_EQ(Elemento(r[0], QStringLiteral("metaArrecadacao%1Bimestre").arg(b)), QStringLiteral("7.83")) << b;
}

// The goals file missing, unreadable or with a value that is no number: the
// court still gets its record, and the log says why.
TEST_F(Leis2025, FiscalGoalsWithoutAUsableGoalsFile)
{
    struct Caso {
        const char* nome;
        std::optional<QByteArray> arquivo;
        int zeros; // elements written "0.00"
        const char* status;
        const char* tipo;
        std::string problema; // the start of the logged problem
    };
    PreparaAreas({"leis"});
    const std::string caminho = CaminhoMetas().toStdString();
    const Caso casos[] = {
        {"missing file", std::nullopt, 8, "4", "Indicativo",
            "Arquivo " + caminho + " não encontrado: as metas fiscais foram geradas com valores zerados.'"},
        {"not a data packet", QByteArray("<DATAPACKET><METADATA>"), 8, "0", "Impeditivo",
            "Arquivo " + caminho + " não pôde ser lido: "},
        {"value that is no number", PacoteMetas({{"3", "1.234,00"}, {"4", "10"}}), 7, "0", "Impeditivo",
            "A meta fiscal 3 do arquivo LDOMETAS.XML não é um número: 1.234,00'"},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nome);
        QFile::remove(CaminhoMetas());
        if (k.arquivo)
            EscreveArquivo(CaminhoMetas(), *k.arquivo);
        Roda(QStringLiteral("00"), {kMetas});
        EXPECT_EQ(Situacoes(),
            std::vector<std::string>{"MetaFiscalAnexoI.xml | i:" + std::string(k.status) + " | Orçamento | i:1"});
        const QString xml = QString::fromLatin1(LeBytes(gerador->GetPathXML() + kMetas));
        EXPECT_EQ(xml.count(QStringLiteral("<MetaFiscalAnexoI>")), 1);
        EXPECT_EQ(xml.count(QStringLiteral(">0.00</")), k.zeros);
        const std::vector<std::string> log = LogDoArquivo(pastaExe + QStringLiteral("LOG_MIRVA.XML"));
        ASSERT_EQ(log.size(), 1u);
        const std::string inicio = "'MetaFiscalAnexoI.xml' | '" + std::string(k.tipo) + "' | '" + k.problema;
        EXPECT_EQ(log[0].rfind(inicio, 0), 0u) << log[0];
    }
}

// Every query of these files, for every remittance code, opens against the
// fixture, and every plain column of a file is a column its query gives and
// an element of its record table.
TEST_F(Leis2025, QueriesOpenForEveryCode)
{
    PreparaAreas({"leis"});
    TdmGerador2025& g = Gerador();
    const TGeradorBase& base = g;
    g.SetAno(QStringLiteral("2025"));
    g.SetEntidade(QStringLiteral("1"));
    g.EmpresaReceita = QStringLiteral("1");
    g.UnidadeReceita = QStringLiteral("0100");
    const QStringList meus{QStringLiteral("LeisOrcamentarias"), QStringLiteral("LoaReceita"),
        QStringLiteral("LOADespesa"), QStringLiteral("MetasFiscaisAnexoI"), QStringLiteral("PPA")};
    QStringList vistos;
    for (const TArquivoPlano* a : ArquivosDoCodigo(TdmGerador2025::GruposPlano(), 0))
        if (meus.contains(QLatin1String(a->metodo)))
            vistos << QString::fromLatin1(a->metodo);
    EXPECT_EQ(vistos, meus);
    // Their plain columns fill elements of this layout's record tables.
    for (const QString& problema : ConfereEra(TdmGerador2025::GruposPlano(), TACP2021::Layouts(), {}))
        for (const QString& metodo : meus)
            EXPECT_FALSE(problema.startsWith(metodo + QLatin1Char(':'))) << problema.toStdString();

    int abertas = 0;
    for (int n = 0; n <= 14; ++n) {
        const QString codigo = QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
        g.SetReferencia(codigo);
        if (n > 0)
            g.definePeriodo(codigo);
        g.FiltraEntidade = n != 14;
        for (const TArquivoPlano* a : ArquivosDoCodigo(TdmGerador2025::GruposPlano(), 0)) {
            if (!meus.contains(QLatin1String(a->metodo)) || !a->consultas)
                continue;
            SCOPED_TRACE(codigo.toStdString() + " " + a->metodo);
            for (const TConsultaArquivo& c : (base.*a->consultas)()) {
                TFDQuery q(&dm->Conexao);
                q.SetSQL(c.texto);
                for (const auto& [nome, valor] : c.params)
                    q.ParamByName(nome).SetValue(valor);
                try {
                    q.Open();
                } catch (const EDatabaseError& e) {
                    ADD_FAILURE() << e.Message().toStdString() << "\n" << c.texto.toStdString();
                    continue;
                }
                ++abertas;
                for (const TColunaArquivo& coluna : a->colunas)
                    EXPECT_NE(q.FindField(QString::fromLatin1(coluna.coluna)), nullptr) << coluna.coluna;
                if (c.filtro) {
                    EXPECT_NE(q.FindField(QStringLiteral("EMPRESA")), nullptr);
                }
                q.Close();
            }
        }
    }
    // Four builders with a query; the budgeted revenue has one a level.
    EXPECT_EQ(abertas, 15 * (1 + 11 + 1 + 1));
}
