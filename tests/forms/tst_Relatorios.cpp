/*
 * Tests report building and output: the Brazilian number, date and page formats, how PaginaBandas
 * splits band heights into pages, and the bands that RelLog and the two stop reports produce. It
 * also covers the PDF export and the preview window. Reports are compared through Descreve, which
 * flattens each band into a short string of kind, page and keep marks plus its texts, so a whole
 * layout fits in one QStringList. PDF tests export into a temporary folder and read the pages back
 * with the external pdftotext tool, started by name. If that run fails, PaginasPdf returns no
 * pages and the page-count checks fail.
 */
#include "FormatoBR.h"
#include "Intercept.Tclientdataset.h"
#include "RelatorioRender.h"
#include "RelatoriosGeracao.h"
#include "TabelasGeracao.h"
#include "TestModais.h"

#include <QMessageBox>
#include <QPrintPreviewWidget>
#include <QProcess>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// "G!+1 Arquivo:|Orgao.xml": kind (G group header, D detail, S summary), "!"
// for a new page, "+k" for the bands kept with it, then the texts.
QString Descreve(const TBandaRelatorio& banda)
{
    // Any band that is neither a group header nor a detail is written as S.
    QString tipo = banda.tipo == TTipoBanda::CabecalhoGrupo ? QStringLiteral("G")
                   : banda.tipo == TTipoBanda::Detalhe      ? QStringLiteral("D")
                                                            : QStringLiteral("S");
    if (banda.novaPagina)
        tipo += QLatin1Char('!');
    // The keep count is written only when nonzero, so "G" keeps nothing and "G+2" keeps the band
    // with the next two.
    if (banda.manterComProximas)
        tipo += QStringLiteral("+%1").arg(banda.manterComProximas);
    // Example: a file header on a new page, kept with one band, with the texts "Arquivo:" and
    // "Orgao.xml", becomes "G!+1 Arquivo:|Orgao.xml".
    return tipo + QLatin1Char(' ') + banda.Textos().join(QLatin1Char('|'));
}

QStringList Descreve(const TRelatorio& rel)
{
    QStringList bandas;
    for (const auto& banda : rel.bandas)
        bandas << Descreve(banda);
    return bandas;
}

// Each row must have at least four entries, taken in order as the four columns DeclaraCdsLog
// declares. The dataset is created before any row is appended.
void PreencheLog(TClientDataSet& log, const QList<QStringList>& linhas)
{
    DeclaraCdsLog(log);
    log.CreateDataSet();
    for (const auto& l : linhas)
        log.AppendRecord({l[0], l[1], l[2], l[3]});
}

// A log with two files: the first with indicative problems, then an impeditive one.
void LogDoisArquivos(TClientDataSet& log)
{
    // Orgao.xml has two Indicativo rows followed by an Impeditivo one, so it yields two kind
    // groups; Empenho.xml has a single Impeditivo row.
    PreencheLog(log, {{"Orgao.xml", "Indicativo", "Órgão sem CNPJ", "Preencha o CNPJ do órgão"},
                      {"Orgao.xml", "Indicativo", "Órgão sem telefone", "Preencha o telefone"},
                      {"Orgao.xml", "Impeditivo", "Código do órgão vazio", "Informe o código do TCE"},
                      {"Empenho.xml", "Impeditivo", "Empenho 12 sem credor", "Informe o credor do empenho"}});
}

// The text of each page of a PDF, as pdftotext reads it.
QStringList PaginasPdf(const QString& arquivo)
{
    QProcess pdftotext;
    // -layout keeps columns on their lines, and "-" sends the text to standard output instead of
    // to a file.
    pdftotext.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), arquivo, QStringLiteral("-")});
    // A run still going after 30 seconds, or one with a nonzero exit, returns an empty list, which
    // the callers' page-count checks then reject.
    if (!pdftotext.waitForFinished(30000) || pdftotext.exitCode() != 0)
        return {};
    // pdftotext ends each page with a form feed, so splitting leaves a blank last piece, which is
    // dropped. simplified collapses the layout's runs of spaces to one, so phrases such as
    // "Arquivo: Orgao.xml" can be matched directly.
    QStringList paginas = QString::fromUtf8(pdftotext.readAllStandardOutput()).split(QLatin1Char('\f'));
    if (!paginas.isEmpty() && paginas.last().trimmed().isEmpty())
        paginas.removeLast();
    for (QString& pagina : paginas)
        pagina = pagina.simplified();
    return paginas;
}

} // namespace

class TstRelatorios : public QObject {
    Q_OBJECT
private slots:
    void valorBR_data()
    {
        // Values are raw Currency units: 12345600 is 1234.56, shown as "1.234,56".
        QTest::addColumn<qint64>("bruto"); // ten-thousandths
        QTest::addColumn<int>("casas");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("zero") << qint64(0) << 2 << "0,00";
        QTest::newRow("milhar") << qint64(12345600) << 2 << "1.234,56";
        QTest::newRow("milhões negativo") << qint64(-12345678912) << 2 << "-1.234.567,89";
        // 9999950 is 999.995 and rounds up to a full thousand. -50 is -0.005 and rounds away from
        // zero to "-0,01", while -40 rounds to zero and prints without a minus sign.
        QTest::newRow("arredonda para cima") << qint64(9999950) << 2 << "1.000,00";
        QTest::newRow("meio centavo negativo") << qint64(-50) << 2 << "-0,01";
        QTest::newRow("negativo que vira zero") << qint64(-40) << 2 << "0,00";
        // With zero places no decimal comma is printed: 1234567890000 is 123456789, shown as
        // "123.456.789".
        QTest::newRow("sem decimais") << qint64(1234567890000) << 0 << "123.456.789";
        QTest::newRow("cem mil") << qint64(1000000000) << 2 << "100.000,00";
    }
    void valorBR()
    {
        QFETCH(qint64, bruto);
        QFETCH(int, casas);
        QFETCH(QString, esperado);
        QCOMPARE(FormataValorBR(Currency::fromRaw(bruto), casas), esperado);
    }

    void dataEPaginaBR()
    {
        QCOMPARE(FormataDataBR(QDate(2026, 12, 14)), QStringLiteral("14/12/2026"));
        QCOMPARE(FormataDataBR(QDate(2026, 1, 5)), QStringLiteral("05/01/2026"));
        // An invalid date gives an empty string. Page numbers are padded to two digits, and a
        // three-digit total prints whole.
        QCOMPARE(FormataDataBR(QDate()), QString());
        QCOMPARE(TextoPagina(1, 3), QStringLiteral("Pag. 01 de 03"));
        QCOMPARE(TextoPagina(12, 120), QStringLiteral("Pag. 12 de 120"));
    }

    // Bands as "height[!][+k]" (a new page, kept with k bands); pages as "0,1|2".
    void paginacao_data()
    {
        // paginacao uses a page height of 100. In "30 30 30 30", three bands fill 90, so the
        // fourth starts page two. In "85 10+1 20", the 10 band moves because it would need
        // 85+10+20 = 115. In "40 10+3 20 20 20", the whole group moves, since it needs 40+10+60 =
        // 110.
        QTest::addColumn<QString>("bandas");
        QTest::addColumn<QString>("paginas");
        QTest::newRow("sem bandas") << "" << "";
        QTest::newRow("cabe numa página") << "30 30 30" << "0,1,2";
        QTest::newRow("transborda") << "30 30 30 30" << "0,1,2|3";
        QTest::newRow("primeira quebra não deixa página em branco") << "10! 10" << "0,1";
        QTest::newRow("nova página por arquivo") << "10!+1 10+1 20 10!+1 10+1 20" << "0,1,2|3,4,5";
        QTest::newRow("cabeçalho não fica sozinho no pé") << "85 10+1 20" << "0|1,2";
        QTest::newRow("grupo mantido junto") << "40 10+3 20 20 20" << "0|1,2,3,4";
        // The header plus five 30s needs 160, more than any page, so the header stays only with
        // its first detail. 40+10+30 = 80 fits, and after that each page takes three 30s, 90 in
        // all.
        QTest::newRow("grupo maior que a página segue com o primeiro detalhe")
            << "40 10+5 30 30 30 30 30" << "0,1,2|3,4,5|6";
        // The keeps chain: 5 keeps with a 10, which keeps with the last 10, so 25 must fit after
        // 80 and all three move. A 150 band takes a page alone, and the "!" on the very first band
        // opens no blank page.
        QTest::newRow("cadeia de cabeçalhos") << "80 5+1 10+1 10" << "0|1,2,3";
        QTest::newRow("banda maior que a página") << "50 150 10" << "0|1|2";
    }
    void paginacao()
    {
        QFETCH(QString, bandas);
        QFETCH(QString, paginas);
        std::vector<TBandaRelatorio> lista;
        std::vector<double> alturas;
        // A token is the height, an optional "!" and an optional "+k". A token that does not match
        // fails the row and names itself.
        static const QRegularExpression formato(QStringLiteral("^(\\d+)(!?)(?:\\+(\\d+))?$"));
        for (const QString& token : bandas.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            const auto m = formato.match(token);
            QVERIFY2(m.hasMatch(), qPrintable(token));
            alturas.push_back(m.captured(1).toDouble());
            // A missing "+k" captures an empty string, whose toInt is 0, meaning no keep.
            lista.push_back({.novaPagina = !m.captured(2).isEmpty(), .manterComProximas = m.captured(3).toInt()});
        }
        QStringList obtidas;
        // Each page comes back as the list of band indices on it, joined as "0,1|2" for
        // comparison.
        for (const auto& pagina : PaginaBandas(lista, alturas, 100)) {
            QStringList indices;
            for (int i : pagina)
                indices << QString::number(i);
            obtidas << indices.join(QLatin1Char(','));
        }
        QCOMPARE(obtidas.join(QLatin1Char('|')), paginas);
    }

    void relLogAgrupaPorArquivoETipo()
    {
        TClientDataSet log;
        LogDoisArquivos(log);
        const TRelatorio rel = RelLog(log);
        QCOMPARE(rel.titulo, QStringLiteral("Log de Erros da Geração de Arquivos do TCE/TO"));
        // Each file header starts a new page and keeps with its first kind header. The kind
        // headers carry a keep count of 2 where the kind has two details, and 1 where it has one.
        const QStringList esperado{
            "G!+1 Arquivo:|Orgao.xml",
            "G+2 Tipo de Erro:|Indicativo",
            "D Problema|Órgão sem CNPJ|Solução|Preencha o CNPJ do órgão",
            "D Problema|Órgão sem telefone|Solução|Preencha o telefone",
            "G+1 Tipo de Erro:|Impeditivo",
            "D Problema|Código do órgão vazio|Solução|Informe o código do TCE",
            "G!+1 Arquivo:|Empenho.xml",
            "G+1 Tipo de Erro:|Impeditivo",
            "D Problema|Empenho 12 sem credor|Solução|Informe o credor do empenho",
        };
        QCOMPARE(Descreve(rel), esperado);
    }

    void relLogGruposSeguemAOrdemDoLog()
    {
        // Groups break on each change, as the rows were logged: a kind that
        // comes back later in the same file opens a second group.
        const TRelatorio rel = RelLog(std::vector<TLinhaLog>{{"A.xml", "Indicativo", "p1", "c1"},
                                                            {"A.xml", "Impeditivo", "p2", "c2"},
                                                            {"A.xml", "Indicativo", "p3", "c3"}});
        QCOMPARE(Descreve(rel), (QStringList{"G!+1 Arquivo:|A.xml", "G+1 Tipo de Erro:|Indicativo",
                                             "D Problema|p1|Solução|c1", "G+1 Tipo de Erro:|Impeditivo",
                                             "D Problema|p2|Solução|c2", "G+1 Tipo de Erro:|Indicativo",
                                             "D Problema|p3|Solução|c3"}));
        // An empty log gives a report with no bands at all.
        QVERIFY(RelLog(std::vector<TLinhaLog>{}).bandas.empty());
    }

    void relatoriosDeParada()
    {
        // The eight link fields are strings of width 30 and VALOR is currency; 123450000 raw units
        // is 12345.0000, printed as "12.345,00".
        TClientDataSet vin;
        for (const char* campo : {"NEMPG", "GRUPO_EMP", "CODIGO_EMP", "VIN_TCE_EMPENHO", "FICHA", "GRUPO_FICHA",
                                  "CODIGO_FICHA", "VINCULO_FICHA"})
            vin.AddField(QString::fromLatin1(campo), TFieldType::ftString, 30);
        vin.AddField(QStringLiteral("VALOR"), TFieldType::ftCurrency);
        vin.CreateDataSet();
        vin.AppendRecord({"1205", "1", "500", "15000000", "37", "1", "501", "15400000", Currency::fromRaw(123450000)});
        const TRelatorio erro = ppReportErro(vin);
        QCOMPARE(erro.titulo, QStringLiteral("ERRO DE INCONSISTÊNCIA"));
        QCOMPARE(erro.subtitulo, QStringLiteral("PROBLEMAS NO RELACIONAMENTO DE VINCULOS"));
        const QString rel = QStringLiteral("RELACIONADO COM O VINCULO DO TCE:");
        // The whole stop report is a single detail band holding every label and value, followed by
        // the summary text.
        QCOMPARE(Descreve(erro),
                 (QStringList{"D EMPENHO:|1205|VALOR:|12.345,00|FICHA:|37|DIFERÊNÇA:|VINCULO DO EMPENHO:|1|500|" + rel +
                                  "|15000000|Esses Códigos devem |VINCULO DA FICHA:|1|501|" + rel + "|15400000|ser iguais",
                              "S Os codigos relacionados com os vinculos do TCE devem ser os mesmo no vinculo do "
                              "EMPENHO e no vinculo da FICHA"}));

        TClientDataSet rec;
        rec.AddField(QStringLiteral("CODRE"), TFieldType::ftString, 20);
        rec.AddField(QStringLiteral("NOMRE"), TFieldType::ftString, 80);
        rec.AddField(QStringLiteral("NIVEL"), TFieldType::ftInteger);
        rec.CreateDataSet();
        rec.AppendRecord({"11125001010101", "IPTU - Principal", 11});
        const TRelatorio niveis = RelREC_ERRO(rec);
        QCOMPARE(niveis.subtitulo, QStringLiteral("PROBLEMAS NOS DESDOBRAMENTOS DAS CONTA DE RECEITA"));
        QCOMPARE(niveis.cabecalhoColunas.size(), size_t(1));
        // The column headings are wrapped in a temporary band, so Textos can read them in the same
        // way as any band's texts.
        QCOMPARE(TBandaRelatorio{.linhas = niveis.cabecalhoColunas}.Textos(),
                 (QStringList{"RECEITA", "DESCRIÇÃO", "NIVEL"}));
        QCOMPARE(Descreve(niveis),
                 (QStringList{"D 11125001010101|IPTU - Principal|11",
                              "S Corrija os desdobramentos acima listados de maneira que não utilizem o nivel 11|"
                              "ou seja tire o desdobro do ultimo nivel, de preferencia não deixe niveis subsequentes "
                              "com ZEROS"}));
    }

    void relLogEmPdfUmaPaginaPorArquivo()
    {
        QTemporaryDir pasta;
        QVERIFY(pasta.isValid());
        TClientDataSet log;
        LogDoisArquivos(log);
        const QString arquivo = pasta.filePath(QStringLiteral("log.pdf"));
        // Each file header asks for a new page, so two files give exactly two pages. Both pages
        // repeat the title and carry "Pag. 0k de 02".
        QVERIFY(ExportaRelatorioPdf(RelLog(log), arquivo));
        const QStringList paginas = PaginasPdf(arquivo);
        QCOMPARE(paginas.size(), 2);
        for (int k = 0; k < 2; ++k) {
            QVERIFY(paginas[k].contains(QStringLiteral("Log de Erros da Geração de Arquivos do TCE/TO")));
            QVERIFY(paginas[k].contains(TextoPagina(k + 1, 2)));
        }
        QVERIFY(paginas[0].contains(QStringLiteral("Arquivo: Orgao.xml")));
        QVERIFY(paginas[0].contains(QStringLiteral("Tipo de Erro: Indicativo")));
        // Both kinds of Orgao.xml stay on page one, and no text of either file appears on the
        // other file's page.
        QVERIFY(paginas[0].contains(QStringLiteral("Problema Órgão sem telefone")));
        QVERIFY(paginas[0].contains(QStringLiteral("Solução Informe o código do TCE")));
        QVERIFY(!paginas[0].contains(QStringLiteral("Empenho.xml")));
        QVERIFY(paginas[1].contains(QStringLiteral("Arquivo: Empenho.xml")));
        QVERIFY(paginas[1].contains(QStringLiteral("Problema Empenho 12 sem credor")));
        QVERIFY(!paginas[1].contains(QStringLiteral("Orgao.xml")));
    }

    void relLogLongoTransbordaEmPaginasNumeradas()
    {
        QTemporaryDir pasta;
        std::vector<TLinhaLog> linhas;
        // Sixty detail rows of one file and one kind are more than one page holds.
        for (int i = 1; i <= 60; ++i)
            linhas.push_back({"Pagamento.xml", "Indicativo", QStringLiteral("Pagamento %1 sem conta").arg(i),
                              QStringLiteral("Informe a conta bancária do pagamento %1").arg(i)});
        const QString arquivo = pasta.filePath(QStringLiteral("longo.pdf"));
        QVERIFY(ExportaRelatorioPdf(RelLog(linhas), arquivo));
        const QStringList paginas = PaginasPdf(arquivo);
        QVERIFY(paginas.size() > 1);
        // Every page carries its own number and the final total.
        for (int k = 0; k < paginas.size(); ++k)
            QVERIFY(paginas[k].contains(TextoPagina(k + 1, int(paginas.size()))));
        // Every row printed once, none lost at a page break.
        const QString tudo = paginas.join(QLatin1Char(' '));
        // Requiring exactly one match per row catches both a row lost and a row printed twice at a
        // page break. The search is case sensitive, so the lowercase "pagamento" in the solution
        // text is not counted.
        for (int i = 1; i <= 60; ++i)
            QCOMPARE(tudo.count(QStringLiteral("Pagamento %1 sem conta ").arg(i)), 1);
    }

    void pdfEmPastaInexistenteFalha()
    {
        QTemporaryDir pasta;
        // The parent folder does not exist, so the export fails even for a report with no bands.
        QVERIFY(!ExportaRelatorioPdf(RelLog(std::vector<TLinhaLog>{}), pasta.filePath(QStringLiteral("nao/existe.pdf"))));
    }

    // A portrait page shown whole is too small to read: the preview opens
    // at the page's width, with its "Fit width" button pressed.
    void previewAbreNaLarguraDaPagina()
    {
        TClientDataSet log(QStringLiteral("CdsLog"));
        LogDoisArquivos(log);
        TPreviewRelatorio preview(RelLog(log));
        preview.resize(1000, 700);
        preview.show();
        QVERIFY(QTest::qWaitForWindowExposed(&preview));
        // The preview window must hold a QPrintPreviewWidget, and its zoom mode must be
        // fit-to-width.
        auto* vista = preview.findChild<QPrintPreviewWidget*>();
        QVERIFY(vista);
        QCOMPARE(vista->zoomMode(), QPrintPreviewWidget::FitToWidth);
        QStringList pressionados;
        // The checked actions are compared with Qt's own translated button texts, so the check
        // holds under whichever translation is loaded.
        for (const QAction* acao : preview.findChildren<QAction*>())
            if (acao->isCheckable() && acao->isChecked())
                pressionados << acao->text();
        QVERIFY2(pressionados.contains(QPrintPreviewDialog::tr("Fit width")), qPrintable(pressionados.join(u',')));
        QVERIFY(!pressionados.contains(QPrintPreviewDialog::tr("Fit page")));
    }

    // "Exportar PDF" says in the window's status line which file it wrote;
    // a file it could not write is not announced as written.
    void exportarPdfConfirmaNaLinhaDeStatus()
    {
        TPreviewRelatorio preview(RelLog(std::vector<TLinhaLog>{}));
        preview.show();
        QVERIFY(QTest::qWaitForWindowExposed(&preview));
        QVERIFY(preview.BarraStatus() && preview.BarraStatus()->isVisible());
        QTemporaryDir pasta;
        const QString arquivo = pasta.filePath(QStringLiteral("log.pdf"));
        // A successful export writes a non-empty file and puts the path, with native separators,
        // in the status bar.
        QVERIFY(preview.ExportaPdf(arquivo));
        QVERIFY(QFileInfo(arquivo).size() > 0);
        QCOMPARE(preview.BarraStatus()->currentMessage(), QStringLiteral("PDF gravado em ") + QDir::toNativeSeparators(arquivo));

        QString aviso;
        // The hook records the text of a message box and closes each modal as it opens, so the
        // failing export does not block the test.
        QuandoModalAbrir([&](QWidget* modal) {
            if (auto* caixa = qobject_cast<QMessageBox*>(modal))
                aviso = caixa->text();
            modal->close();
        });
        const QString falho = pasta.filePath(QStringLiteral("nao/existe.pdf"));
        QVERIFY(!preview.ExportaPdf(falho));
        QCOMPARE(aviso, QStringLiteral("Não foi possível gravar o arquivo %1.").arg(QDir::toNativeSeparators(falho)));
        // After the failure the status bar shows no message.
        QCOMPARE(preview.BarraStatus()->currentMessage(), QString());
    }
};

QTEST_MAIN(TstRelatorios)
#include "tst_Relatorios.moc"
