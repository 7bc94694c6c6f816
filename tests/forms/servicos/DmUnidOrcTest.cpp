/*
 * Tests the data module behind the classification windows on a database built from a fixture
 * script. SetUp opens the start-up module dm, gives it a client record and points the global DM at
 * it. Only then does it build the module under test on a second connection and call
 * DataModuleCreate. TearDown frees the module before closing that connection, then clears DM and
 * the executable directory. Each test drives the module through its iniciaForm* methods and _tag,
 * then checks its datasets, the recorded UI messages and the stored rows.
 */
#include "BaseDados.h"
#include "Exceptions.h"
#include "Platform.h"
#include "RecordingUi.h"
#include "TestDatabase.h"
#include "uDm_UnidOrc.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Reads the classification fixture as UTF-8 from the folder named by the build macro
// MIRVA_FIXTURES_DIR.
QString Fixture()
{
    QFile f(QStringLiteral(MIRVA_FIXTURES_DIR "/parametros/classificacao.sql"));
    f.open(QIODevice::ReadOnly);
    return QString::fromUtf8(f.readAll());
}

// The data module of the classification windows on a database of two
// clients, opened on the first client's partition.
class DmUnidOrcTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(exeDir.isValid());
        // Anything resolved against the executable directory falls inside a temporary folder that
        // is dropped with the fixture.
        Platform::SetExecutableDirForTests(exeDir.path() + u"/"_s);
        db = std::make_unique<TestDatabase>(Fixture());
        db->Configure(dm.Conexao);
        // Cleared so Open connects with the test configuration alone, without running a
        // pre-connect handler.
        dm.Conexao.BeforeConnect = nullptr;
        dm.Conexao.Open();
        // The 1 picks the first client, so rows of the second client must stay out of every query
        // below.
        dm.CadCli = std::make_unique<TCadCli>(&dm.Conexao, 1);
        DM = &dm;
        db->Configure(conexao);
        unid = std::make_unique<TdmUnidOrc>(conexao, dm.CadCli.get());
        // DM and the client record must already exist here, since the module is handed dm.CadCli
        // at construction.
        unid->DataModuleCreate();
    }
    void TearDown() override
    {
        // The module goes first because it was built on conexao, which is closed on the next line.
        unid.reset();
        conexao.Close();
        DM = nullptr;
        Platform::SetExecutableDirForTests(QString());
    }

    QTemporaryDir exeDir;
    std::unique_ptr<TestDatabase> db;
    TDM dm;
    TFDConnection conexao{u"FDCnx"_s};
    std::unique_ptr<TdmUnidOrc> unid;
    RecordingUi ui;
};

} // namespace

// Each list with its codes in order, its picker title and column title.
TEST_F(DmUnidOrcTest, CodeListsOfTheFourTags)
{
    // tag selects the list iniciaFormIdent loads; ultimo holds the description of the last row,
    // checked apart from the codes.
    struct Caso {
        int tag;
        QStringList codigos;
        QString titulo, coluna, ultimo;
    };
    // The titles for tags 2 and 3 keep their three leading spaces, and the comparison is exact.
    const Caso casos[] = {
        {0, {"01", "02", "03", "04", "05", "06", "07", "08", "09", "10", "11", "12"},
         u"Identificador da Unidade Executora"_s, u"Identificador"_s, u"Outros"_s},
        {1, {"1", "2", "3", "4", "5", "9"}, u"Tipo de Conta Bancária"_s, u"Tipo"_s, u"Outros"_s},
        {2, {"1", "2", "3", "9"}, u"   Classificação de Conta Bancária"_s, u"Classif."_s, u"Outros"_s},
        {3, {"1", "2", "3", "4", "5", "6", "7"}, u"   Tipo de Ficha Extra"_s, u"Tipo"_s, u"Interferências Financeiras"_s},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tag);
        // Every pass reloads the same CdsIdent, so rows left over from the previous tag would show
        // up in codigos.
        unid->_tag = c.tag;
        unid->iniciaFormIdent();
        QStringList codigos;
        QString ultimo;
        for (unid->CdsIdent.First(); !unid->CdsIdent.Eof(); unid->CdsIdent.Next()) {
            codigos << unid->CdsIdent.FieldByName(u"Identificador"_s).AsString();
            ultimo = unid->CdsIdent.FieldByName(u"Descricao"_s).AsString();
        }
        EXPECT_EQ(codigos, c.codigos);
        EXPECT_EQ(unid->TituloIdent, c.titulo);
        EXPECT_EQ(unid->ColunaIdent, c.coluna);
        EXPECT_EQ(ultimo, c.ultimo);
        // The walk leaves the cursor past the end, and First must bring it back to record 1.
        unid->CdsIdent.First();
        EXPECT_EQ(unid->CdsIdent.RecNo(), 1);
    }
}

// 12 passes the identifier check, 13 is refused with its message and nothing is kept.
TEST_F(DmUnidOrcTest, IdentifierAboveTwelveIsRefused)
{
    // Posting the first unit runs the module's validation: 13 aborts the post after one message
    // and leaves the record in edit, so 12 can be set and posted without calling Edit again.
    unid->iniciaFormUnidOrc();
    unid->qryUnidOrc.First();
    unid->qryUnidOrc.Edit();
    unid->qryUnidOrc.FieldByName(u"CODAUDESP"_s).SetAsInteger(13);
    EXPECT_THROW(unid->qryUnidOrc.Post(), EAbort);
    EXPECT_EQ(ui.texts(), QStringList{u"Identificador Inválido!"_s});
    unid->qryUnidOrc.FieldByName(u"CODAUDESP"_s).SetAsInteger(12);
    EXPECT_NO_THROW(unid->qryUnidOrc.Post());
    // Still one box, so the accepted post of 12 shows nothing.
    EXPECT_EQ(ui.boxes.size(), size_t(1));
}

// The accounts and lines of this client only, and the chosen code saved at once.
TEST_F(DmUnidOrcTest, OnlyThisClientsRowsAndTheChoiceSavedAtOnce)
{
    unid->iniciaFormConta();
    unid->iniciaExtra();
    EXPECT_EQ(unid->qryConta.RecordCount(), 2);
    EXPECT_EQ(unid->qryExtra.RecordCount(), 2);
    unid->_tag = 3;
    unid->iniciaFormIdent();
    // Code 2 goes to the second extra line. gravaDados writes it at once: the row reads 2|2 and no
    // cached change is left, while rows 1 and 3 keep their fixture values.
    unid->CdsIdent.SetRecNo(2);
    unid->qryExtra.SetRecNo(2);
    unid->gravaDados();
    EXPECT_EQ(Linhas(*db->Connect(), u"SELECT PK_EXTRA, TIPO_TCE FROM EXTRA ORDER BY 1"_s),
              (QStringList{"1|3", "2|2", "3|"}));
    EXPECT_EQ(unid->qryExtra.ChangeCount(), 0);
}
