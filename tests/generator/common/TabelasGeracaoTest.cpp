/*
 * Tests saving and loading the generator's XML log, and the fields of its status table.
 * DeclaraCdsLog declares the log fields ARQUIVO, TIPOERRO, PROBLEMA and CORRECAO, and
 * PreparaTabela opens the table for records. SalvaLogMirva writes the log, and CarregaLogMirva
 * reads a file back into a declared table. Saving a log that was never prepared writes nothing and
 * removes any older file. A file that cannot be shown raises ELogMirva with a message naming its
 * path, and control characters in texts are blanked so a saved log loads again.
 */
#include "LayoutRegistro.h"
#include "TabelasGeracao.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <utility>

TEST(XmlLogMirva, SavedLogReadsBackAndAClosedLogLeavesNoFile)
{
    QTemporaryDir dir;
    const QString arquivo = QDir(dir.path()).filePath(QLatin1String(kArquivoLog));

    TClientDataSet log;
    DeclaraCdsLog(log);
    PreparaTabela(log);
    // The CORRECAO value of 300 characters is longer than its field; read back, it holds only the
    // first 255.
    log.AppendRecord({TValue("Orgao.xml"), TValue("Impeditivo"), TValue(QStringLiteral("CNPJ do órgão vazio")),
                      TValue(QString(300, QLatin1Char('x')))});
    SalvaLogMirva(log, arquivo);

    TClientDataSet lido;
    lido.LoadFromFile(arquivo);
    ASSERT_EQ(lido.RecordCount(), 1);
    EXPECT_EQ(lido.FieldByName("ARQUIVO").AsString(), "Orgao.xml");
    EXPECT_EQ(lido.FieldByName("TIPOERRO").AsString(), "Impeditivo");
    EXPECT_EQ(lido.FieldByName("PROBLEMA").AsString(), QStringLiteral("CNPJ do órgão vazio"));
    EXPECT_EQ(lido.FieldByName("CORRECAO").AsString(), QString(255, QLatin1Char('x'))); // cut to the field

    // A run whose generator never opened the log removes the older file.
    TClientDataSet nunca;
    // This table is declared but never prepared, so saving it deletes the file written just above
    // instead of writing an empty log.
    DeclaraCdsLog(nunca);
    SalvaLogMirva(nunca, arquivo);
    EXPECT_FALSE(QFile::exists(arquivo));
}

TEST(XmlCdsGerando, DeclaresTheStatusFields)
{
    TClientDataSet g;
    // Six fields in a fixed order: STATUS is an integer, DATA is a date and TAMANHO is a text of
    // 100.
    DeclaraCdsGerando(g);
    PreparaTabela(g);
    ASSERT_EQ(g.FieldCount(), 6);
    EXPECT_EQ(g.FieldNames(), (QStringList{"ARQUIVO", "STATUS", "TIPO_ARQUIVO", "REGISTROS", "DATA", "TAMANHO"}));
    EXPECT_EQ(g.FieldByName("STATUS").DataType(), TFieldType::ftInteger);
    EXPECT_EQ(g.FieldByName("DATA").DataType(), TFieldType::ftDate);
    EXPECT_EQ(g.FieldByName("TAMANHO").Size(), 100);
}

// A log that cannot be shown is named, with what is wrong with it, instead of
// a range error, a structure error, or minutes of loading.
TEST(XmlLogMirva, LoadingABadLogNamesTheFileAndTheFault)
{
    QTemporaryDir dir;
    const QString bom = dir.filePath(QStringLiteral("bom.xml"));
    TClientDataSet log;
    DeclaraCdsLog(log);
    PreparaTabela(log);
    log.AppendRecord({TValue("Orgao.xml"), TValue("Impeditivo"), TValue("p"), TValue("c")});
    // A good log, so that loading is shown to work before the bad cases are tried.
    SalvaLogMirva(log, bom);

    // ARQUIVO as a number.
    constexpr TCampoLayout kTipoErrado[] = {{.element = "ARQUIVO", .type = TFieldType::ftInteger},
                                            {.element = "TIPOERRO", .width = 30},
                                            {.element = "PROBLEMA", .width = 255},
                                            {.element = "CORRECAO", .width = 255}};
    const QString tipoErrado = dir.filePath(QStringLiteral("tipo.xml"));
    TClientDataSet outro;
    // Uses the log's field names but makes ARQUIVO an integer, then saves through the same
    // routine, giving a well-formed file with the wrong type.
    DeclaraTabela(outro, {.table = "Outro", .file = nullptr, .fields = kTipoErrado});
    PreparaTabela(outro);
    outro.AppendRecord({TValue(qint64(7)), TValue("Indicativo"), TValue("p"), TValue("c")});
    SalvaLogMirva(outro, tipoErrado);

    const QString semCampos = dir.filePath(QStringLiteral("vazio.xml"));
    const QString ilegivel = dir.filePath(QStringLiteral("lixo.xml"));
    const QString enorme = dir.filePath(QStringLiteral("enorme.xml"));
    // Writes a packet with an empty FIELDS list, bytes that are not XML, and an empty file that is
    // grown below.
    for (const auto& [caminho, bytes] : {std::pair{semCampos, QByteArray("<?xml version=\"1.0\" standalone=\"yes\"?><DATAPACKET Version=\"2.0\">"
                                                                    "<METADATA><FIELDS></FIELDS><PARAMS/></METADATA>"
                                                                    "<ROWDATA></ROWDATA></DATAPACKET>")},
                                         std::pair{ilegivel, QByteArray("\x01\x02 nada")}, std::pair{enorme, QByteArray()}}) {
        QFile f(caminho);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // Grows the file one byte past kLimiteLogMirva, so the size check is reached without writing
    // that many bytes.
    ASSERT_TRUE(QFile::resize(enorme, kLimiteLogMirva + 1)); // sparse: no disk needed

    TClientDataSet lido;
    DeclaraCdsLog(lido);
    // The good file loads into a table that was only declared.
    CarregaLogMirva(lido, bom);
    EXPECT_EQ(lido.RecordCount(), 1);

    // Each bad file is paired with the part of the message that must describe its problem.
    const std::pair<QString, QString> casos[] = {
        {tipoErrado, QStringLiteral("tem o campo ARQUIVO com um tipo que não é texto")},
        {semCampos, QStringLiteral("não tem campos")},
        {ilegivel, QStringLiteral("não pôde ser lido")},
        {enorme, QStringLiteral("tem 20 MB e é grande demais para ser exibido (o limite é 20 MB)")},
    };
    for (const auto& [caminho, falta] : casos) {
        SCOPED_TRACE(caminho.toStdString());
        TClientDataSet cds;
        DeclaraCdsLog(cds);
        // A load that returns counts as a failure. Each bad file must throw ELogMirva whose
        // message starts with the path and a space.
        try {
            CarregaLogMirva(cds, caminho);
            ADD_FAILURE() << "loaded";
        } catch (const ELogMirva& e) {
            EXPECT_TRUE(e.Mensagem().startsWith(QStringLiteral("O arquivo de log ") + caminho + QLatin1Char(' ')))
                << e.Mensagem().toStdString();
            EXPECT_TRUE(e.Mensagem().contains(falta)) << e.Mensagem().toStdString();
        }
    }
}

// Texts of the database reach the log (a creditor's name in a problem): a
// control character in one must not make the log unreadable when the main
// window opens it later. It is blanked as the remittance files blank it; tab,
// accents and punctuation stay.
TEST(XmlLogMirva, ControlCharactersInTextsLeaveALogThatOpensAgain)
{
    struct Caso {
        const char* nome;
        QString texto;
        QString lido;
    };
    const QChar nulo(0);
    // NUL, SOH, ESC and US each become one space, CR LF becomes two spaces and the trailing LF
    // one. Tab, accents, &, angle marks and quotes are kept, unlike in Ret's text cleaning, where
    // & becomes E.
    const Caso casos[] = {
        {"NUL", QStringLiteral("Credor") + nulo + QStringLiteral("Ltda"), QStringLiteral("Credor Ltda")},
        {"SOH", QStringLiteral("Credor\x01Ltda"), QStringLiteral("Credor Ltda")},
        {"ESC", QStringLiteral("Credor\x1bLtda"), QStringLiteral("Credor Ltda")},
        {"US", QStringLiteral("\x1f" "Credor"), QStringLiteral(" Credor")},
        {"line breaks", QStringLiteral("Credor\r\nLtda\n"), QStringLiteral("Credor  Ltda ")},
        {"tab", QStringLiteral("Credor\tLtda"), QStringLiteral("Credor\tLtda")},
        {"accents and marks", QStringLiteral("Ação & <Cia>, \"São\" 'Ü' ç"),
         QStringLiteral("Ação & <Cia>, \"São\" 'Ü' ç")},
    };
    QTemporaryDir dir;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const QString arquivo = QDir(dir.path()).filePath(QString::fromLatin1(c.nome) + QStringLiteral(".xml"));
        TClientDataSet log;
        DeclaraCdsLog(log);
        PreparaTabela(log);
        // A clean first record, so Last lands on the record under test.
        log.AppendRecord({TValue("Credor.xml"), TValue("Impeditivo"), TValue(QStringLiteral("ok")), TValue("ok")});
        log.AppendRecord({TValue(c.texto), TValue("Impeditivo"), TValue(QStringLiteral("Credor: ") + c.texto),
                          TValue(c.texto)});
        SalvaLogMirva(log, arquivo);

        TClientDataSet lido;
        DeclaraCdsLog(lido);
        try {
            // A load that throws fails the case and skips its checks.
            CarregaLogMirva(lido, arquivo);
        } catch (const ELogMirva& e) {
            ADD_FAILURE() << e.Mensagem().toStdString();
            continue;
        }
        ASSERT_EQ(lido.RecordCount(), 2);
        lido.Last();
        EXPECT_EQ(lido.FieldByName("ARQUIVO").AsString(), c.lido);
        EXPECT_EQ(lido.FieldByName("PROBLEMA").AsString(), QStringLiteral("Credor: ") + c.lido);
        EXPECT_EQ(lido.FieldByName("CORRECAO").AsString(), c.lido);
        // The run's own table shows what the file holds.
        log.Last();
        EXPECT_EQ(log.FieldByName("PROBLEMA").AsString(), QStringLiteral("Credor: ") + c.lido);
    }
}
