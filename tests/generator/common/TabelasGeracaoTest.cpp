#include "LayoutRegistro.h"
#include "TabelasGeracao.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(XmlLogMirva, SavedLogReadsBackAndAClosedLogLeavesNoFile)
{
    QTemporaryDir dir;
    const QString arquivo = QDir(dir.path()).filePath(QLatin1String(kArquivoLog));

    TClientDataSet log;
    DeclaraCdsLog(log);
    PreparaTabela(log);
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
    DeclaraCdsLog(nunca);
    SalvaLogMirva(nunca, arquivo);
    EXPECT_FALSE(QFile::exists(arquivo));
}

TEST(XmlCdsGerando, DeclaresTheStatusFields)
{
    TClientDataSet g;
    DeclaraCdsGerando(g);
    PreparaTabela(g);
    ASSERT_EQ(g.FieldCount(), 6);
    EXPECT_EQ(g.FieldNames(), (QStringList{"ARQUIVO", "STATUS", "TIPO_ARQUIVO", "REGISTROS", "DATA", "TAMANHO"}));
    EXPECT_EQ(g.FieldByName("STATUS").DataType(), TFieldType::ftInteger);
    EXPECT_EQ(g.FieldByName("DATA").DataType(), TFieldType::ftDate);
    EXPECT_EQ(g.FieldByName("TAMANHO").Size(), 100);
}
