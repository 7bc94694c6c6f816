// The creditor, transfer and extra-budget files of the 2025 layout on the
// fixture of two clients (rows of gerador2025/credores.sql).
#include "Gerador2025Fixture.h"

#include "Exceptions.h"

namespace {
const QString kCredor = QStringLiteral("Credor.xml");
const QString kTransferencia = QStringLiteral("Transferencia.xml");
const QString kExtra = QStringLiteral("ReceitaDespesaExtraOrcamentaria.xml");

const std::string kCorrecaoFornecedor =
    " | 'Entre no Módulo Contas, clique no menu Cadastros Auxiliares > 3 - \"Fornecedores\" e efetue o acerto.'";
std::string Fornecedor(const std::string& problema)
{
    return "'Credor.xml' | 'Impeditivo' | '" + problema + "'" + kCorrecaoFornecedor;
}
// The creditors of the prefecture with a document problem, each once, in
// the order of their numbers: both without a document although the second
// one's "0" is not written again, and the lower of two numbers with one
// document, which is the one written.
const std::vector<std::string> kFornecedores = {
    Fornecedor("CPF/CNPJ do Fornecedor SEM DOCUMENTO UM (Cod:7004) não pode ser vazio!!!"),
    Fornecedor("CPF/CNPJ do Fornecedor SEM DOCUMENTO DOIS (Cod:7005) não pode ser vazio!!!"),
    Fornecedor("CNPJ do Fornecedor CNPJ ERRADO LTDA (Cod:7006) Inválido!!!"),
    Fornecedor("CPF do Fornecedor CPF ERRADO (Cod:7007) Inválido!!!"),
    Fornecedor("CPF/CPNJ do Fornecedor ASSOCIAÇÃO ESTRANGEIRA (Cod:7008) Inválido!!!"),
    Fornecedor("CPF/CPNJ do Fornecedor DUPLICADO MENOR (Cod:7009) Inválido!!!"),
};

// Whatever reaches a file, nothing of the other client does.
void SemOutroCliente(const QString& xml)
{
    for (const char* outro : {"OUTR", "99999", "999.00"})
        EXPECT_FALSE(xml.contains(QLatin1String(outro))) << outro;
}
} // namespace

class Credores2025 : public Gerador2025Fixture {
protected:
    std::vector<std::string> Log() { return LogDoArquivo(pastaExe + QStringLiteral("LOG_MIRVA.XML")); }
    QString Escrito(const QString& arquivo) { return QString::fromLatin1(LeBytes(gerador->GetPathXML() + arquivo)); }
};

// A month with the three files: May's creditors and those of lines outside
// the budget carried from earlier years, the month's transfers (each leg
// with its own account's resource, bank and branch, and no description) and
// the extra-budget payments and receipts, rows of one record summed.
TEST_F(Credores2025, MonthWritesTheThreeFiles)
{
    PreparaAreas({"credores"});
    const QStringList arquivos = {kCredor, kTransferencia, kExtra};
    Roda(QStringLiteral("05"), arquivos);
    ASSERT_FALSE(gerador->GetParar());

    QStringList esperados = arquivos;
    esperados.sort();
    EXPECT_EQ(ArquivosEscritos(gerador->GetPathXML()), esperados);
    for (const QString& arquivo : arquivos) {
        SCOPED_TRACE(arquivo.toStdString());
        const QString xml = Escrito(arquivo);
        EXPECT_EQ(xml, QString::fromLatin1(Esperado2025(QStringLiteral("05"), arquivo)));
        SemOutroCliente(xml);
    }
    EXPECT_EQ(Situacoes(), (std::vector<std::string>{"Transferencia.xml | i:1 | Mês 05 | i:5",
                                                     "ReceitaDespesaExtraOrcamentaria.xml | i:0 | Mês 05 | i:7",
                                                     "Credor.xml | i:0 | Mês 05 | i:11"}));
    std::vector<std::string> log = kFornecedores;
    // A payment whose commitment lacks its application code has no resource.
    log.push_back("'ReceitaDespesaExtraOrcamentaria.xml' | 'Impeditivo' | 'Recurso Vinculado da Movimentação "
                  "Extraorçamentária Nº 7007 (Pagamento de 12/05/2025, Conta 21881010100000000) não pode ser vazio!!!' | "
                  "'Entre no Módulo Contas, informe a Fonte de Recurso e o Código de Aplicação do empenho da despesa "
                  "extraorçamentária e efetue o acerto.'");
    EXPECT_EQ(Log(), log);
    EXPECT_EQ(ui.texts(), QStringList{QStringLiteral("Arquivos gerados com erros Impeditivos!")});
}

struct RemessaFinal {
    const char* codigo;
    const char* situacao;
};

class Credores2025Final : public Credores2025, public ::testing::WithParamInterface<RemessaFinal> {};

// The year-end remittances list the creditors of the whole year's budget
// lines and of lines outside the budget carried from the previous year only;
// "13" the chosen entity's, "14" every entity's, a creditor of both once.
TEST_P(Credores2025Final, WritesTheCreditorsOfTheYear)
{
    const RemessaFinal& r = GetParam();
    PreparaAreas({"credores"});
    const QString codigo = QString::fromLatin1(r.codigo);
    Roda(codigo, {kCredor});
    ASSERT_FALSE(gerador->GetParar());
    EXPECT_EQ(ArquivosEscritos(gerador->GetPathXML()), QStringList{kCredor});
    const QString xml = Escrito(kCredor);
    EXPECT_EQ(xml, QString::fromLatin1(Esperado2025(codigo, kCredor)));
    SemOutroCliente(xml);
    EXPECT_EQ(Situacoes(), std::vector<std::string>{r.situacao});
    EXPECT_EQ(Log(), kFornecedores);
}

INSTANTIATE_TEST_SUITE_P(Gerador, Credores2025Final,
                         ::testing::Values(RemessaFinal{"13", "Credor.xml | i:0 | 13ª Remessa | i:12"},
                                           RemessaFinal{"14", "Credor.xml | i:0 | 14ª Remessa | i:13"}),
                         [](const ::testing::TestParamInfo<RemessaFinal>& info) {
                             return std::string("Codigo") + info.param.codigo;
                         });

// Each of the three queries opens on the fixture for every remittance code,
// with every column its builder reads; those kept to the entity but the
// last year-end creditors give EMPRESA and ask the filter.
TEST_F(Credores2025, QueriesOpenForEveryCode)
{
    PreparaAreas({"credores"});
    TdmGerador2025& g = Gerador();
    g.SetAno(QStringLiteral("2025"));
    g.SetEntidade(QStringLiteral("1"));
    using Monta = std::vector<TConsultaArquivo> (TdmGerador2025::*)() const;
    struct Consulta {
        const char* nome;
        Monta monta;
        QStringList colunas;
    };
    const QStringList transferencia = {"NUMEROREGISTRO", "TIPO", "VINCULO", "BALCO_TCE", "DEBITOCREDITO",
                                       "NUMEROBANCO", "AGENCIABANCO", "NUMCONTACORRENTE", "VALOR", "DATA"};
    const Consulta consultas[] = {
        {"Credor", &TdmGerador2025::MontaSQLCredor,
         {"CODIF", "CODTIP", "CODCREDOR", "NOME", "DATA", "ENDERECO", "CIDADE", "UF", "CEP", "FONE", "FAX", "TIPO"}},
        {"Transferencias", &TdmGerador2025::MontaSQLTransferencias, transferencia},
        {"RecDespExtraOrcamentarias", &TdmGerador2025::MontaSQLRecDespExtraOrcamentarias,
         {"CODRECVINCULADO", "NUMERODAEXTRAORCAMENTARIA", "CODCONTABALANCETE", "IDENTIFICADORDC", "IDENTIFICADORDR",
          "TIPOMOVIMENTACAO", "DATA", "VALOR"}},
    };
    for (int n = 0; n <= 14; ++n) {
        const QString codigo = QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
        g.SetReferencia(codigo);
        if (n > 0)
            g.definePeriodo(codigo);
        g.FiltraEntidade = n != 14;
        for (const Consulta& consulta : consultas) {
            SCOPED_TRACE(codigo.toStdString() + " " + consulta.nome);
            const std::vector<TConsultaArquivo> textos = (g.*consulta.monta)();
            ASSERT_EQ(textos.size(), 1u);
            const TConsultaArquivo& c = textos.front();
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
            for (const QString& coluna : consulta.colunas)
                EXPECT_NE(q.FindField(coluna), nullptr) << coluna.toStdString();
            EXPECT_NE(q.FindField(QStringLiteral("EMPRESA")), nullptr);
            EXPECT_EQ(c.filtro, n != 14 || consulta.monta != &TdmGerador2025::MontaSQLCredor);
            q.Close();
        }
    }
}
