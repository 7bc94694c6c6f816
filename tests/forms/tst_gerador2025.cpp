#include "Exceptions.h"
#include "IniFile.h"
#include "LogMirva.h"
#include "TabelasGeracao.h"
#include "Intercept.Tclientdataset.h"
#include "Programa.h"
#include "RecordingUi.h"
#include "Settings.h"
#include "TestArquivos.h"
#include "TestInstalacao.h"
#include "TestModais.h"
#include "uGerador.h"
#include "uGerador2025.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QDir>
#include <QFileDialog>
#include <QHeaderView>
#include <QMdiArea>
#include <QScrollBar>

#include <algorithm>
#include <QtTest>

namespace {
QString cliente(const QString& ano)
{
    return QStringLiteral(
               "INSERT INTO VERSAO (NROSCRIPT) VALUES (16000);"
               "INSERT INTO TABDB (DB) VALUES (1);"
               "INSERT INTO CADCLI (DB, MEXER, CLNT1, EMPRESA) VALUES (1, '%1', 'MUNICÍPIO DE SÃO VALÉRIO', 2);"
               "INSERT INTO CADCLI (DB, MEXER, CLNT1, EMPRESA) VALUES (2, '%1', 'OUTRO', 1);"
               "INSERT INTO TABEMPRESA (DB, EMPRESA, NOME) VALUES (1, 1, 'PREFEITURA');"
               "INSERT INTO TABEMPRESA (DB, EMPRESA, NOME) VALUES (1, 2, 'CÂMARA');"
               "INSERT INTO TABEMPRESA (DB, EMPRESA, NOME) VALUES (1, 3, 'FUNDO DE SAÚDE');"
               "INSERT INTO TABEMPRESA (DB, EMPRESA, NOME) VALUES (2, 9, 'ALHEIA');")
        .arg(ano);
}

QStringList itens(const QListWidget* l)
{
    QStringList out;
    for (int i = 0; i < l->count(); ++i)
        out << l->item(i)->text();
    return out;
}

QListWidgetItem* item(QListWidget* l, const QString& nome)
{
    const auto found = l->findItems(nome, Qt::MatchFixedString);
    return found.isEmpty() ? nullptr : found.front();
}


// A run of remittance `referencia` of the entity 1 into `pasta`, with only `arquivos` ticked.
void EscolheRemessa(TFrmGeradorBase& w, int referencia, const QString& pasta, const QStringList& arquivos)
{
    w.CbRef->setCurrentIndex(referencia);
    w.EdtLocal->setText(pasta + QLatin1Char('/'));
    w.CbEnt->setCurrentIndex(w.CbEnt->findData(1));
    w.CkTodos->setChecked(false);
    w.CkTodosClick();
    for (const QString& nome : arquivos)
        item(w.CheckXML, nome)->setCheckState(Qt::Checked);
}

// The generator fixture's two clients, the first one listed in TABDB.
QString DadosGerador()
{
    return QString::fromUtf8(Fixture(QStringLiteral("gerador2026/dados.sql"))) +
           QStringLiteral("INSERT INTO TABDB (DB) VALUES (1);");
}

// The 2025 fixture: its shared rows, what the pre-checks need and the rows
// of the catalogue and revenue files.
QString DadosGerador2025()
{
    QString dados;
    for (const char* area : {"dados", "verificacoes", "catalogo", "receita"})
        dados += QString::fromUtf8(Fixture(QStringLiteral("gerador2025/%1.sql").arg(QLatin1String(area)))) + QLatin1Char('\n');
    return dados + QStringLiteral("INSERT INTO TABDB (DB) VALUES (1);");
}

// The same fixture moved to an earlier exercise (the year before it moves alike).
QString DadosGeradorDe(int ano)
{
    return DadosGerador2025()
        .replace(QStringLiteral("2024"), QString::number(ano - 1))
        .replace(QStringLiteral("2025"), QString::number(ano));
}

// A client of the exercise 2023.
QString DadosGerador2023() { return DadosGeradorDe(2023); }

// A generator whose run ends with an error, as a failing statement ends it.
struct GeradorQueFalha final : IDmGerador {
    TClientDataSet cds{QStringLiteral("CdsGerando")};
    TClientDataSet& GetCdsGerando() override { return cds; }
    void SetReferencia(const QString&) override {}
    void SetEntidade(const QString&) override {}
    void SetCaminho(const QString&) override {}
    void SetAno(const QString&) override {}
    void CriaArquivosSelecionados() override {}
    void SetArquivosSelecionados(const QString&) override {}
    void CriaListaXML() override {}
    QStringList GetListaXML() override { return {}; }
    void SetTelaProgress(IBarraProgresso*) override {}
    void LimpaMemoria() override { delete this; }
    QString GetPathXML() override { return {}; }
    bool GetParar() override { return false; }
    QString GetResultadoTempo() override { return {}; }
    void Gerar() override { throw EDatabaseError(QStringLiteral("Column unknown")); }
};

// The program started in developer mode on an installation of the given year.
struct Sessao {
    TestInstalacao inst;
    RecordingUi ui;
    std::unique_ptr<TPrograma> programa;
    explicit Sessao(const QString& ano, const QString& dados = {}) : inst(QString(), ano)
    {
        Settings::InitDeveloperFlags({QStringLiteral("mirva"), QStringLiteral("x"), QStringLiteral(MIRVA_DEV_SWITCH)});
        inst.Exec(dados.isEmpty() ? cliente(ano) : dados);
        programa = std::make_unique<TPrograma>();
        if (!programa->Inicia())
            qFatal("start-up failed");
    }
    // The court's revenue codes, which a run needs in the table-definitions folder.
    bool ReceitasDoTribunal() const
    {
        const QString davadi = inst.dir.filePath(QStringLiteral("dados/DAVADI/"));
        QDir().mkpath(davadi);
        QFile receitas(davadi + QStringLiteral("MIRVA_RECEITAS_2013.XML"));
        return receitas.open(QIODevice::WriteOnly) && receitas.write("<DATAPACKET/>") > 0;
    }
    ~Sessao()
    {
        programa.reset();
        Settings::ResetDeveloperFlagsForTests();
    }
};
} // namespace

class TstGerador2025 : public QObject {
    Q_OBJECT
private slots:
    void eraListsAndGenerators()
    {
        struct Case {
            const char* ano;
            int arquivos;
            bool gera;
        };
        for (const Case& k : {Case{"2025", 37, true}, Case{"2026", 41, true}, Case{"2027", 41, true}}) {
            Sessao s(QString::fromLatin1(k.ano));
            TFrmGerador2025 w;
            w.show();
            QCOMPARE(w.CheckXML->count(), k.arquivos);
            QStringList sorted = itens(w.CheckXML);
            std::sort(sorted.begin(), sorted.end(), [](const QString& a, const QString& b) { return a.localeAwareCompare(b) < 0; });
            QCOMPARE(itens(w.CheckXML), sorted);
            QCOMPARE(w.BtnGerar->isEnabled(), k.gera);
            QCOMPARE(w.Gerador() != nullptr, k.gera);
            QCOMPARE(w.PnTitulo->text(), QStringLiteral("   GERADOR XML (LAYOUT SICAP %1)").arg(QString::fromLatin1(k.ano)));
            QVERIFY(w.CkTodos->isChecked());
            for (int i = 0; i < w.CheckXML->count(); ++i)
                QCOMPARE(w.CheckXML->item(i)->checkState(), Qt::Checked);
        }
    }

    void entityListIsTheClientsOwnWithItsEntitySelected()
    {
        Sessao s(QStringLiteral("2026"));
        TFrmGerador2025 w;
        w.show();
        QStringList ents;
        for (int i = 0; i < w.CbEnt->count(); ++i)
            ents << w.CbEnt->itemText(i);
        QCOMPARE(ents, (QStringList{QStringLiteral("00002 - CÂMARA"), QStringLiteral("00003 - FUNDO DE SAÚDE"),
                                    QStringLiteral("00001 - PREFEITURA")}));
        QCOMPARE(w.CbEnt->currentText(), QStringLiteral("00002 - CÂMARA"));
        QVERIFY(!w.PcPrinc->isTabVisible(w.PcPrinc->indexOf(w.TsSQL)));
    }

    void savedParametersAreReadBackByEntityNumber()
    {
        Sessao s(QStringLiteral("2026"));
        const QString pasta = QFileInfo(s.inst.dbPath).absolutePath() + QLatin1Char('/');
        TIniFile ini(pasta + QStringLiteral("MIRVAPARAM.INI"));
        ini.WriteString(QStringLiteral("KIRVA"), QStringLiteral("CAMINHO"), QStringLiteral("/tmp/saida/"));
        ini.WriteString(QStringLiteral("KIRVA"), QStringLiteral("UNIDADE"), QStringLiteral("1"));
        TFrmGerador2025 w;
        w.show();
        QCOMPARE(w.EdtLocal->text(), QStringLiteral("/tmp/saida/"));
        QCOMPARE(w.CbEnt->currentText(), QStringLiteral("00001 - PREFEITURA"));
    }

    void financialAssetsCarryTheTrialBalance()
    {
        Sessao s(QStringLiteral("2026"));
        TFrmGerador2025 w;
        w.show();
        auto* ativo = item(w.CheckXML, QStringLiteral("AtivoFinanceiro.xml"));
        auto* balancete = item(w.CheckXML, QStringLiteral("BalanceteVerificacao.xml"));
        QVERIFY(ativo && balancete);
        ativo->setCheckState(Qt::Unchecked);
        QCOMPARE(balancete->checkState(), Qt::Unchecked);
        ativo->setCheckState(Qt::Checked);
        QCOMPARE(balancete->checkState(), Qt::Checked);
        balancete->setCheckState(Qt::Unchecked);
        QCOMPARE(ativo->checkState(), Qt::Checked);
        w.CkTodos->setChecked(false);
        w.CkTodosClick();
        QCOMPARE(ativo->checkState(), Qt::Unchecked);
    }

    void theThreeInputChecks()
    {
        Sessao s(QStringLiteral("2026"));
        TFrmGerador2025 w;
        w.show();
        QString escolhida;
        int dialogos = 0;
        w.EscolhePasta = [&] { ++dialogos; return escolhida; };

        w.BtnGerarClick();
        QCOMPARE(s.ui.texts().last(), QStringLiteral("Selecione o Mês de Referência!"));
        QCOMPARE(s.ui.boxes.back().Caption, QStringLiteral("Atenção"));

        w.CbRef->setCurrentIndex(3);
        w.EdtLocal->setText(QStringLiteral("   "));
        w.BtnGerarClick();
        QCOMPARE(s.ui.texts().last(), QStringLiteral("Local onde o Arquivo será gerado deve ser informado!"));

        w.EdtLocal->setText(QStringLiteral("/caminho/que/nao/existe/"));
        QTemporaryDir escolha;
        escolhida = escolha.path();
        w.BtnGerarClick();
        QCOMPARE(s.ui.texts().last(), QStringLiteral("Local onde o Arquivo será gerado Inexistente!"));
        QCOMPARE(dialogos, 1);
        QCOMPARE(w.EdtLocal->text(), escolha.path() + QLatin1Char('/'));
        QVERIFY(w.BtnGerar->isEnabled()); // nothing started
        QCOMPARE(w.DBGrid1->rowCount(), 0);

        // An entity list without a selection gets a message, not a conversion error.
        w.CbEnt->setCurrentIndex(-1);
        w.BtnGerarClick();
        QCOMPARE(s.ui.texts().last(), QStringLiteral("Selecione a Entidade!"));
        QVERIFY(w.BtnGerar->isEnabled());
    }

    void aWholeRunOfTheCatalogueFilesFillsTheStatusGrid()
    {
        Sessao s(QStringLiteral("2026"), DadosGerador());
        QVERIFY(s.ReceitasDoTribunal());

        // Notes what the grid shows each time the run lets the window repaint.
        struct Janela : TFrmGerador2025 {
            QList<int> linhasVistas;
            void ProcessaMensagens() override
            {
                linhasVistas << DBGrid1->rowCount();
                TFrmGerador2025::ProcessaMensagens();
            }
        } w;
        w.show();
        QTemporaryDir saida;
        w.CbRef->setCurrentIndex(0);
        w.EdtLocal->setText(saida.path() + QLatin1Char('/'));
        w.CbEnt->setCurrentIndex(w.CbEnt->findData(1));
        w.CkTodos->setChecked(false);
        w.CkTodosClick();
        const QStringList catalogo{QStringLiteral("InfoRemessa.xml"), QStringLiteral("Orgao.xml"), QStringLiteral("UnidadeOrcamentaria.xml"),
                                   QStringLiteral("Funcao.xml"), QStringLiteral("SubFuncao.xml"), QStringLiteral("Programa.xml"),
                                   QStringLiteral("AcaoOrcamentaria.xml"), QStringLiteral("RubricaDespesa.xml")};
        for (const QString& nome : catalogo)
            item(w.CheckXML, nome)->setCheckState(Qt::Checked);
        FechaModais modais;
        w.BtnGerarClick();

        // The fixture holds problems of both kinds: the run ends with the
        // impeditive warning and the error-log report.
        QCOMPARE(s.ui.texts(), QStringList{QStringLiteral("Arquivos gerados com erros Impeditivos!")});
        QCOMPARE(modais.classes, QStringList{QStringLiteral("TPreviewRelatorio")});
        QVERIFY(!w.Gerando());
        QVERIFY(w.BtnGerar->isEnabled());
        QVERIFY(w.CbRef->isEnabled());
        QCOMPARE(w.DBGrid1->rowCount(), catalogo.size());
        // Each file's row showed while the run went on, one more file each time.
        QVERIFY(!w.linhasVistas.isEmpty());
        QCOMPARE(*std::max_element(w.linhasVistas.begin(), w.linhasVistas.end()), int(catalogo.size()));
        QVERIFY(std::is_sorted(w.linhasVistas.begin(), w.linhasVistas.end()));
        QVERIFY(w.linhasVistas.contains(1));
        QStringList arquivos;
        for (int r = 0; r < w.DBGrid1->rowCount(); ++r) {
            arquivos << w.DBGrid1->item(r, 1)->text();
            const QVariant status = w.DBGrid1->item(r, 0)->data(Qt::UserRole);
            QVERIFY2(status.isValid(), qPrintable(arquivos.last()));
            // Every status the run gives has its picture.
            QVERIFY2(!w.DBGrid1->item(r, 0)->icon().isNull(), qPrintable(arquivos.last()));
        }
        for (const QString& nome : catalogo)
            QVERIFY2(arquivos.contains(nome, Qt::CaseInsensitive), qPrintable(nome));
        auto status = [&](const QString& nome) {
            return w.DBGrid1->item(int(arquivos.indexOf(nome)), 0)->data(Qt::UserRole).toInt();
        };
        QCOMPARE(status(QStringLiteral("UnidadeOrcamentaria.xml")), 0);
        QCOMPARE(status(QStringLiteral("Programa.xml")), 4);
        QCOMPARE(status(QStringLiteral("Orgao.xml")), 1);
        // The files are written and the parameters kept, the entity by its number.
        QVERIFY(!QDir(saida.path()).entryList(QStringList{QStringLiteral("*.xml")}, QDir::Files, QDir::Name).isEmpty() ||
                !QDir(w.Gerador()->GetPathXML()).entryList(QStringList{QStringLiteral("*.xml")}, QDir::Files).isEmpty());
        const QString pasta = QFileInfo(s.inst.dbPath).absolutePath() + QLatin1Char('/');
        const TIniFile ini(pasta + QStringLiteral("MIRVAPARAM.INI"));
        QCOMPARE(ini.ReadString(QStringLiteral("KIRVA"), QStringLiteral("UNIDADE"), QString()), QStringLiteral("1"));
        QCOMPARE(ini.ReadString(QStringLiteral("KIRVA"), QStringLiteral("CAMINHO"), QString()), saida.path() + QLatin1Char('/'));
    }

    // "Gerador XML" in a 2025 exercise runs the 2025 generator: its month
    // folder, its file names, one status row per chosen file.
    void aRunInA2025ExerciseWritesThe2025Files()
    {
        Sessao s(QStringLiteral("2025"), DadosGerador2025());
        QVERIFY(s.ReceitasDoTribunal());
        TFrmGerador2025 w;
        w.show();
        QTemporaryDir saida;
        const QStringList arquivos{QStringLiteral("ContaReceitaOrcamentaria.xml"), QStringLiteral("Funcao.xml"),
                                   QStringLiteral("InfoRemessa.xml"), QStringLiteral("Orgao.xml"),
                                   QStringLiteral("Programa.xml"), QStringLiteral("ProjetoAtividade.xml"),
                                   QStringLiteral("RecursoVinculado.xml"), QStringLiteral("RubricaDespesa.xml"),
                                   QStringLiteral("SubFuncao.xml"), QStringLiteral("UnidadeOrcamentaria.xml"),
                                   QStringLiteral("Receita.xml")};
        EscolheRemessa(w, 3, saida.path(), arquivos);
        FechaModais modais;
        w.BtnGerarClick();
        QVERIFY(!w.Gerando());
        QCOMPARE(w.Gerador()->GetPathXML(), saida.path() + QStringLiteral("/MES032025/"));
        QStringList escritos = QDir(w.Gerador()->GetPathXML()).entryList(QDir::Files, QDir::Name);
        QStringList esperados = arquivos;
        esperados.sort();
        QCOMPARE(escritos, esperados);
        QCOMPARE(w.DBGrid1->rowCount(), arquivos.size());
        // The 2025 header: remittance "03" of the exercise 2025.
        const QByteArray cabecalho = LeBytes(w.Gerador()->GetPathXML() + QStringLiteral("InfoRemessa.xml"));
        QVERIFY(cabecalho.contains("<remessa>03</remessa>"));
        QVERIFY(cabecalho.contains("<exercicio>2025</exercicio>"));
    }

    // The window of the older layouts runs the 2022 generator for 2023: its
    // bimester's folder, and the header of the bimonthly layout.
    void aRunInA2023ExerciseWritesThe2022Files()
    {
        Sessao s(QStringLiteral("2023"), DadosGerador2023());
        QVERIFY(s.ReceitasDoTribunal());
        TFrmGerador w;
        w.show();
        QCOMPARE(w.EraAtual(), QStringLiteral("2022"));
        QVERIFY(w.BtnGerar->isEnabled());
        QTemporaryDir saida;
        const QStringList arquivos{QStringLiteral("InfoRemessa.xml"), QStringLiteral("Orgao.xml"),
                                   QStringLiteral("RubricaDespesa.xml"), QStringLiteral("UnidadeOrcamentaria.xml")};
        EscolheRemessa(w, 3, saida.path(), arquivos);
        FechaModais modais;
        w.BtnGerarClick();
        QVERIFY(!w.Gerando());
        QCOMPARE(w.Gerador()->GetPathXML(), saida.path() + QStringLiteral("/BIM032023/"));
        QCOMPARE(QDir(w.Gerador()->GetPathXML()).entryList(QDir::Files, QDir::Name), arquivos);
        QCOMPARE(w.DBGrid1->rowCount(), arquivos.size());
        const QByteArray cabecalho = LeBytes(w.Gerador()->GetPathXML() + QStringLiteral("InfoRemessa.xml"));
        QVERIFY(cabecalho.contains("<bimestre>3</bimestre>"));
        QVERIFY(cabecalho.contains("<exercicio>2023</exercicio>"));
        QVERIFY(cabecalho.contains("<dataInicio>2023-05-01</dataInicio>"));
        QVERIFY(cabecalho.contains("<dataFim>2023-06-30</dataFim>"));
    }

    // The window of the older layouts picks the oldest generator for 2019 and
    // for the 2021 remittances up to "03", the 2021 one from "04" on: each
    // writes its bimester's folder, the budget changes under its layout's name.
    void aRunInTheOlderExercisesWritesTheFilesOfTheirLayout()
    {
        struct Case {
            int ano;
            int referencia;
            const char* era;
            const char* alteracoes;
        };
        for (const Case& k : {Case{2019, 2, "antigo", "DecretoAlteracaoOrcamentaria.xml"},
                              Case{2021, 3, "antigo", "DecretoAlteracaoOrcamentaria.xml"},
                              Case{2021, 4, "2021", "AlteracaoOrcamentaria.xml"}}) {
            const QString ano = QString::number(k.ano);
            Sessao s(ano, DadosGeradorDe(k.ano));
            QVERIFY(s.ReceitasDoTribunal());
            TFrmGerador w;
            w.show();
            QTemporaryDir saida;
            const QStringList arquivos{QString::fromLatin1(k.alteracoes), QStringLiteral("InfoRemessa.xml"),
                                       QStringLiteral("Orgao.xml")};
            EscolheRemessa(w, k.referencia, saida.path(), arquivos);
            QCOMPARE(w.EraAtual(), QString::fromLatin1(k.era));
            QVERIFY(w.BtnGerar->isEnabled());
            FechaModais modais;
            w.BtnGerarClick();
            QVERIFY(!w.Gerando());
            QVERIFY2(!w.Gerador()->GetParar(), qPrintable(s.ui.texts().join(u'\n')));
            QCOMPARE(w.Gerador()->GetPathXML(),
                     saida.path() + QStringLiteral("/BIM%1%2/").arg(k.referencia, 2, 10, QLatin1Char('0')).arg(ano));
            QCOMPARE(QDir(w.Gerador()->GetPathXML()).entryList(QDir::Files, QDir::Name), arquivos);
            QCOMPARE(w.DBGrid1->rowCount(), arquivos.size());
        }
    }

    void cancelStopsAtTheNextFileAndKeepsInputsDisabledUntilTheRunReturns()
    {
        Sessao s(QStringLiteral("2026"), DadosGerador());
        QVERIFY(s.ReceitasDoTribunal());

        // Presses Cancel, and Generate again, while the run pumps its messages.
        struct Janela : TFrmGerador2025 {
            int bombeios = 0;
            bool entradasDuranteCancelamento = true;
            void ProcessaMensagens() override
            {
                if (++bombeios == 2) {
                    BtnCancelarClick();
                    BtnGerarClick();
                    entradasDuranteCancelamento = BtnGerar->isEnabled() || CbRef->isEnabled();
                }
                TFrmGerador2025::ProcessaMensagens();
            }
        } w;
        w.show();
        QTemporaryDir saida;
        w.CbRef->setCurrentIndex(0);
        w.EdtLocal->setText(saida.path() + QLatin1Char('/'));
        w.CkTodos->setChecked(false);
        w.CkTodosClick();
        for (const char* nome : {"InfoRemessa.xml", "Orgao.xml", "Funcao.xml", "SubFuncao.xml", "Programa.xml"})
            item(w.CheckXML, QString::fromLatin1(nome))->setCheckState(Qt::Checked);
        FechaModais modais;
        w.BtnGerarClick();
        QVERIFY(w.bombeios >= 2);
        QVERIFY(!w.entradasDuranteCancelamento);
        QVERIFY(w.DBGrid1->rowCount() < 5);
        QVERIFY(w.BtnGerar->isEnabled());
        QVERIFY(w.CbRef->isEnabled());
    }

    // A cancelled run shows no closing box, but the window's status line says
    // how many of the chosen files are in the folder, and the problems found
    // before the cancel are the error log the main window prints. The next
    // run starts with the line cleared.
    void cancelledRunSaysHowFarItGotAndKeepsItsLog()
    {
        Sessao s(QStringLiteral("2026"), DadosGerador());
        QVERIFY(s.ReceitasDoTribunal());

        // Cancel while the run opens its `cancelaNo`th file.
        struct Janela : TFrmGerador2025 {
            int bombeios = 0;
            int cancelaNo = 0;
            void ProcessaMensagens() override
            {
                if (++bombeios == cancelaNo)
                    BtnCancelarClick();
                TFrmGerador2025::ProcessaMensagens();
            }
        } w;
        w.show();
        QTemporaryDir saida;
        // Funcao, InfoRemessa, Orgao and Programa (an indicative problem) are
        // written; RubricaDespesa is under way when Cancel comes.
        const QStringList arquivos{QStringLiteral("Funcao.xml"), QStringLiteral("InfoRemessa.xml"),
                                   QStringLiteral("Orgao.xml"), QStringLiteral("Programa.xml"),
                                   QStringLiteral("RubricaDespesa.xml"), QStringLiteral("SubFuncao.xml")};
        EscolheRemessa(w, 3, saida.path(), arquivos);
        w.cancelaNo = 5;
        FechaModais modais;
        QVERIFY(!w.lblSituacao->isVisibleTo(&w));
        w.BtnGerarClick();

        const QString pasta = saida.path() + QStringLiteral("/MES032026/");
        QCOMPARE(w.Gerador()->GetPathXML(), pasta);
        QCOMPARE(QDir(pasta).entryList(QDir::Files).size(), 4);
        QCOMPARE(w.lblSituacao->text(), QStringLiteral("Geração cancelada: 4 de 6 arquivos gravados em ") + pasta);
        QVERIFY(w.lblSituacao->isVisibleTo(&w));
        QCOMPARE(s.ui.texts(), QStringList());
        QCOMPARE(modais.classes, QStringList());
        QVERIFY(w.BtnGerar->isEnabled());

        TClientDataSet log;
        DeclaraCdsLog(log);
        CarregaLogMirva(log, CaminhoLogMirva());
        QCOMPARE(log.RecordCount(), 1);
        QCOMPARE(log.FieldByName(QStringLiteral("ARQUIVO")).AsString(), QStringLiteral("Programa.xml"));
        QCOMPARE(log.FieldByName(QStringLiteral("TIPOERRO")).AsString(), QStringLiteral("Indicativo"));

        // A run to its end: the line goes, the closing box comes.
        w.cancelaNo = 0;
        EscolheRemessa(w, 3, saida.path(), {QStringLiteral("Funcao.xml")});
        w.BtnGerarClick();
        QCOMPARE(w.lblSituacao->text(), QString());
        QVERIFY(!w.lblSituacao->isVisibleTo(&w));
        QCOMPARE(s.ui.texts(), QStringList{QStringLiteral("Arquivos gerados com sucesso!")});
    }

    void cancelAfterARunThatFailedGivesTheInputsBack()
    {
        Sessao s(QStringLiteral("2026"));
        TFrmGeradorBase::RegistraGerador(QStringLiteral("2026"), [](TDM&) { return new GeradorQueFalha; });
        TFrmGerador2025 w;
        w.show();
        QTemporaryDir saida;
        w.CbRef->setCurrentIndex(1);
        w.EdtLocal->setText(saida.path() + QLatin1Char('/'));
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, w.BtnGerarClick());
        // The run ended with the error: the inputs stay disabled...
        QVERIFY(!w.Gerando());
        QVERIFY(!w.BtnGerar->isEnabled());
        QVERIFY(!w.CbRef->isEnabled());
        // ...until Cancel gives them back, without closing the window.
        w.BtnCancelarClick();
        QVERIFY(w.isVisible());
        for (QWidget* entrada : std::initializer_list<QWidget*>{w.BtnGerar, w.CbRef, w.CbEnt, w.EdtLocal, w.sb})
            QVERIFY2(entrada->isEnabled(), qPrintable(entrada->objectName()));
        // Idle again: Cancel now closes.
        w.BtnCancelarClick();
        QVERIFY(!w.isVisible());
        // The next session's program registers the real generator again.
    }

    // At a 1024x768 screen the child area is 824 pixels wide (the band less
    // the side bar): every generator window fits it whole.
    void generatorWindowsFitTheChildAreaOfA1024PixelScreen()
    {
        for (const char* ano : {"2026", "2024"}) {
            Sessao s(QString::fromLatin1(ano), cliente(QString::fromLatin1(ano)) +
                                                   QStringLiteral("INSERT INTO TABEMPRESA (DB, EMPRESA, NOME) VALUES (1, 4, '%1');")
                                                       .arg(QString(80, QLatin1Char('W'))));
            TFrmPrincipalMIRVA& main = *s.programa->principal;
            main.showNormal();
            main.resize(1024, 768 - 40 - 31); // less the task bar and the title bar
            main.SpeedButton3Click();
            auto* janela = qobject_cast<TFrmGeradorBase*>(main.ActiveChild());
            QVERIFY(janela);
            QTRY_COMPARE(main.MdiArea->width(), 824);
            // The maximised window stays inside the child area, and its
            // content fits the window instead of being cut off.
            QWidget* sub = janela->parentWidget();
            const QRect area = main.MdiArea->viewport()->rect();
            QTRY_VERIFY2(area.contains(sub->geometry()),
                         qPrintable(QStringLiteral("%1x%2 in %3x%4").arg(sub->width()).arg(sub->height()).arg(area.width()).arg(area.height())));
            const QSize minimo = janela->minimumSizeHint();
            QVERIFY2(minimo.width() <= janela->width() && minimo.height() <= janela->height(),
                     qPrintable(QStringLiteral("%1x%2 in %3x%4").arg(minimo.width()).arg(minimo.height()).arg(janela->width()).arg(janela->height())));
            // The buttons are inside the window.
            const QRect cancelar(janela->BtnCancelar->mapTo(janela, QPoint(0, 0)), janela->BtnCancelar->size());
            QVERIFY(janela->rect().contains(cancelar));
            if (!janela->Gerador())
                continue; // the older layouts have no generator and no status rows
            // A status row for every file, with the longest texts a run
            // gives: every column shows its texts whole, and the last one
            // (the size) ends inside the grid, with nothing to scroll to.
            TClientDataSet& status = janela->Gerador()->GetCdsGerando();
            if (!status.Active())
                status.CreateDataSet();
            for (int i = 0; i < janela->CheckXML->count(); ++i)
                status.AppendRecord({janela->CheckXML->item(i)->text(), 4, QStringLiteral("14ª Remessa"), 1234567,
                                     QDate(2026, 12, 31), QStringLiteral("123456,789 Kb")});
            janela->AtualizaGrade();
            QTableWidget* grade = janela->DBGrid1;
            QHeaderView* titulos = grade->horizontalHeader();
            QTRY_VERIFY2(titulos->sectionViewportPosition(5) + titulos->sectionSize(5) <= grade->viewport()->width(),
                         qPrintable(QStringLiteral("%1 + %2 in %3")
                                        .arg(titulos->sectionViewportPosition(5))
                                        .arg(titulos->sectionSize(5))
                                        .arg(grade->viewport()->width())));
            const QAbstractItemView* vista = grade;
            for (int c = 0; c < grade->columnCount(); ++c)
                QVERIFY2(titulos->sectionSize(c) >= std::max(vista->sizeHintForColumn(c), titulos->sectionSizeHint(c)),
                         qPrintable(grade->horizontalHeaderItem(c)->text()));
            QCOMPARE(grade->horizontalScrollBar()->maximum(), 0);
        }
    }

    // The folder dialog opens at the typed folder or, when that is not there
    // (a month's folder not made yet, a name typed wrong), at the nearest of
    // its parents that is; with nothing typed, at the user's own folder,
    // never the program's. Cancelled, it leaves the typed text alone.
    void folderDialogOpensAtTheTypedFolderOrItsNearestParent()
    {
        Sessao s(QStringLiteral("2026"));
        TFrmGerador2025 w;
        w.show();
        QTemporaryDir raiz;
        QVERIFY(QDir(raiz.path()).mkpath(QStringLiteral("saida/2026")));
        const QString existe = raiz.filePath(QStringLiteral("saida/2026"));
        QFile arquivo(raiz.filePath(QStringLiteral("saida/leia.txt")));
        QVERIFY(arquivo.open(QIODevice::WriteOnly));
        const std::pair<QString, QString> casos[] = {
            {existe + QLatin1Char('/'), existe},
            {existe, existe},
            {raiz.filePath(QStringLiteral("saida/2026/MES032026/novo/")), existe},
            {raiz.filePath(QStringLiteral("saida/leia.txt")), raiz.filePath(QStringLiteral("saida"))},
            {raiz.filePath(QStringLiteral("saida/./2026/../2026/x")), existe},
            {QStringLiteral("   "), QDir::homePath()},
        };
        for (const auto& [digitado, esperada] : casos) {
            w.EdtLocal->setText(digitado);
            QString aberta, titulo;
            QuandoModalAbrir([&](QWidget* modal) {
                if (auto* dialogo = qobject_cast<QFileDialog*>(modal)) {
                    aberta = dialogo->directory().absolutePath();
                    titulo = dialogo->windowTitle();
                }
                modal->close();
            });
            w.sbClick();
            QCOMPARE(titulo, QStringLiteral("Selecione onde o Arquivo será Gerado"));
            QCOMPARE(aberta, esperada);
            QCOMPARE(w.EdtLocal->text(), digitado);
        }
    }

    void olderLayoutsWindowChangesEraWithTheReference()
    {
        Sessao s(QStringLiteral("2021"));
        TFrmGerador w;
        w.show();
        QCOMPARE(w.objectName(), QStringLiteral("FrmGerador"));
        QVERIFY(w.findChild<QPushButton*>(QStringLiteral("RzBitBtn1")));
        QCOMPARE(w.EraAtual(), QStringLiteral("antigo"));
        QCOMPARE(itens(w.CheckXML), TFrmGerador::ArquivosDaEra2020()); // list order, not alphabetical
        w.CbRef->setCurrentIndex(4); // "04 - BIMESTRE"
        QCOMPARE(w.EraAtual(), QStringLiteral("2021"));
        QCOMPARE(w.CheckXML->count(), 37);
        QVERIFY(item(w.CheckXML, QStringLiteral("Departamento.xml")));
        w.CbRef->setCurrentIndex(3);
        QCOMPARE(w.EraAtual(), QStringLiteral("antigo"));
        QCOMPARE(w.CheckXML->count(), 36);

        // The trial balance follows the cash accounts file in every era.
        auto* contas = item(w.CheckXML, QStringLiteral("ContaDisponibilidade.xml"));
        contas->setCheckState(Qt::Unchecked);
        QCOMPARE(item(w.CheckXML, QStringLiteral("BalanceteVerificacao.xml"))->checkState(), Qt::Unchecked);

        // Both eras of the exercise have their generator.
        QVERIFY(w.BtnGerar->isEnabled());
        w.CbRef->setCurrentIndex(4);
        QVERIFY(w.BtnGerar->isEnabled());
    }

    void olderLayoutsWindowByExercise()
    {
        struct Case {
            const char* ano;
            const char* era;
            int arquivos;
        };
        for (const Case& k : {Case{"2020", "antigo", 36}, Case{"2023", "2022", 37}}) {
            Sessao s(QString::fromLatin1(k.ano));
            TFrmGerador w;
            w.show();
            QCOMPARE(w.EraAtual(), QString::fromLatin1(k.era));
            QCOMPARE(w.CheckXML->count(), k.arquivos);
            w.CbRef->setCurrentIndex(5);
            QCOMPARE(w.EraAtual(), QString::fromLatin1(k.era));
            QCOMPARE(w.DBGrid1->rowCount(), 0);
            QCOMPARE(w.PnTitulo->text(), QStringLiteral("   GERADOR XML (LAYOUT SICAP %1)").arg(QString::fromLatin1(k.ano)));
            // The empty-reference message of the bimonthly layouts.
            w.CbRef->setCurrentIndex(-1);
            w.BtnGerarClick();
            QCOMPARE(s.ui.texts().last(), QStringLiteral("Selecione o Bimestre de Referência!"));
        }
    }

    // Every era the window offers has its generator: the button is free and
    // nothing is said. An era left without one (a build that does not
    // register it) lists its files with "Gerar Arquivos" greyed, and says why
    // beside the button and in the button's tip.
    void olderLayoutsWindowSaysWhyItCannotGenerate()
    {
        struct Case {
            const char* ano;
            int referencia;
            const char* leiaute;
        };
        for (const Case& k : {Case{"2019", 2, "o leiaute SICAP anterior ao de 2021"},
                              Case{"2021", 3, "o leiaute SICAP anterior ao de 2021"},
                              Case{"2021", 4, "o leiaute SICAP de 2021"},
                              Case{"2023", 1, "o leiaute SICAP de 2022 a 2024"}}) {
            Sessao s(QString::fromLatin1(k.ano));
            {
                TFrmGerador w;
                w.show();
                w.CbRef->setCurrentIndex(k.referencia);
                QVERIFY(w.BtnGerar->isEnabled());
                QVERIFY(!w.lblSemGerador->isVisible());
                QCOMPARE(w.BtnGerar->toolTip(), QString());
            }
            TFrmGeradorBase::LimpaGeradores();
            TFrmGerador w;
            w.show();
            w.CbRef->setCurrentIndex(k.referencia);
            const QString porque = QStringLiteral("Esta versão do módulo ainda não gera ") + QString::fromUtf8(k.leiaute) +
                                   QStringLiteral(": os arquivos estão listados, mas não podem ser gerados.");
            QVERIFY(!w.BtnGerar->isEnabled());
            QVERIFY(w.lblSemGerador->isVisible());
            QCOMPARE(w.lblSemGerador->text(), porque);
            QCOMPARE(w.BtnGerar->toolTip(), porque);
        }
        // The window of the exercise's own layouts has its generator: no word.
        Sessao s(QStringLiteral("2025"));
        TFrmGerador2025 w;
        w.show();
        QVERIFY(w.BtnGerar->isEnabled());
        QVERIFY(!w.lblSemGerador->isVisible());
    }

    void generatorCommandOpensTheWindowOfTheExercise()
    {
        struct Case {
            const char* ano;
            bool abre; // the window of the 2025/2026 layouts
        };
        for (const Case& k : {Case{"2024", false}, Case{"2025", true}, Case{"2026", true}}) {
            Sessao s(QString::fromLatin1(k.ano));
            TFrmPrincipalMIRVA& main = *s.programa->principal;
            main.SpeedButton3Click();
            // Before 2025 the window of the older layouts opens.
            QCOMPARE(qobject_cast<TFrmGerador2025*>(main.ActiveChild()) != nullptr, k.abre);
            QCOMPARE(qobject_cast<TFrmGerador*>(main.ActiveChild()) != nullptr, !k.abre);
            QPointer<QWidget> first = main.ActiveChild();
            main.SpeedButton3Click();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QVERIFY(first.isNull());
            QVERIFY(qobject_cast<TFrmGeradorBase*>(main.ActiveChild()));
            QCOMPARE(main.MdiArea->subWindowList().size(), 1);
        }
    }
};

QTEST_MAIN(TstGerador2025)
#include "tst_gerador2025.moc"
