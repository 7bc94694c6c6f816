// The agreements and fixed assets of the 2022 layout on the 2025 register
// rows moved to 2023 (gerador2025/registros.sql: agreements of May and
// December).
#include "Gerador2022Fixture.h"
#include "Linhas2022.h"

namespace {
const QString kConvenio = QStringLiteral("Convenio.xml");
const QString kBem = QStringLiteral("BemAtivoImobilizado.xml");
} // namespace

class Registros2022 : public Gerador2022Fixture {};

// A bimester takes the agreements of its two months; the first year-end
// remittance those of November and December; the last one writes none.
TEST_F(Registros2022, AgreementsOfTheBimester)
{
    struct Caso {
        const char* codigo;
        QStringList numeros; // the agreements written, in order; empty: no file
    };
    const Caso casos[] = {
        {"03", {QStringLiteral("00000006006"), QStringLiteral("00000006001"), QStringLiteral("00000006001")}},
        {"06", {QStringLiteral("00000006005"), QStringLiteral("00000006007")}},
        {"07", {QStringLiteral("00000006005"), QStringLiteral("00000006007")}},
        {"08", {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.codigo);
        PreparaAreas({"registros"},
                     QStringLiteral("INSERT INTO CADCONV (DB, CONVENIO, NUMCONV, EMPRESA, CODIF, TIPO, DATA, DTPUB, "
                                    "DTVENC, VALOR, VALORCONTRAPARTIDA) VALUES (1, 6007, '0500/2023', 1, 6002, 5, "
                                    "'2023-11-20', '2023-11-21', '2024-11-20', 100.00, NULL);"
                                    "INSERT INTO CADCONV_DETALHE (DB, CONVENIO, FONINDUSO, FONGRUPO, FONCODIGO, "
                                    "VINGRUPO, VINCODIGO) VALUES (1, 6007, '1', '500', NULL, '100', '000');"));
        const QString codigo = QString::fromLatin1(c.codigo);
        Roda(codigo, {kConvenio});
        ASSERT_FALSE(gerador->GetParar());
        if (c.numeros.isEmpty()) {
            EXPECT_FALSE(QFile::exists(PastaDoCodigo(codigo) + kConvenio));
            continue;
        }
        EXPECT_EQ(Valores(Escrito(kConvenio), QStringLiteral("Convenio"), QStringLiteral("numero")), c.numeros);
    }
}

// The asset kind 3102 goes under its own code (the 2025 layout reports it as
// other movable assets, "1199"), 8101 as "1199" still.
TEST_F(Registros2022, AssetKind3102KeepsItsCode)
{
    PreparaAreas({"registros"},
                 QStringLiteral("INSERT INTO PT_MOVBEM (DB, CODIGO_PAT_MOV, CODIGO_SET_MOV, TIPO_MOV, DT_CONTABIL, "
                                "PK_PT_MOVBEM, CODIGO_CPL_MOV, DEPRECIACAO_MOV, VALOR_MOV) VALUES "
                                "(1, 6008, 6002, 'A', '2023-05-10', 6098, '123310200', 'N', 77.00);"
                                "INSERT INTO PT_MOVBEM (DB, CODIGO_PAT_MOV, CODIGO_SET_MOV, TIPO_MOV, DT_CONTABIL, "
                                "PK_PT_MOVBEM, CODIGO_CPL_MOV, DEPRECIACAO_MOV, VALOR_MOV) VALUES "
                                "(1, 6009, 6002, 'A', '2023-05-11', 6099, '123810100', 'N', 33.00);"));
    Roda(QStringLiteral("07"), {kBem});
    ASSERT_FALSE(gerador->GetParar());
    const QStringList tipos =
        Valores(Escrito(kBem), QStringLiteral("BemAtivoImobilizado"), QStringLiteral("tipoBemImobilizado"));
    EXPECT_TRUE(tipos.contains(QStringLiteral("3102"))) << tipos.join(u',').toStdString();
    EXPECT_TRUE(tipos.contains(QStringLiteral("1199"))) << tipos.join(u',').toStdString();
}

namespace {
// The 2022 generator with the older asset file at the year end, as the eras
// before 2022 plan it.
class GeradorBemAntigo : public TdmGerador2022 {
public:
    using TdmGerador2022::TdmGerador2022;

protected:
    std::span<const TGrupoPlano> Grupos() const override
    {
        static const TArquivoPlano arquivos[] = {
            {"BemAtivoImobilizado", "BemAtivoImobilizado", Construtor(&TdmGerador2022::BemAtivoImobilizado), {},
             MontaSQL(&TdmGerador2022::MontaSQLBemAtivoImobilizado)}};
        static const TGrupoPlano grupos[] = {{.codigos = {7, 8}, .arquivos = arquivos}};
        return grupos;
    }
};
} // namespace

class BemAntigo2022 : public Gerador2022Fixture {
protected:
    BemAntigo2022() : Gerador2022Fixture(2021) {}
};

// The older asset file of 2021: one record per asset and movement date up to
// the year's end; an asset of an earlier year that kept a value lists every
// movement, one that kept none is left out; a depreciation goes as its size,
// a movement without percentage as "0"; the commitment's number only when it
// is of the exercise (the asset's first commitment), zeros otherwise.
TEST_F(BemAntigo2022, OlderAssetFileOneRecordPerMovement)
{
    PreparaAreas({"registros"}, LeTexto(QStringLiteral(MIRVA_FIXTURES_DIR "/gerador2022/patrimonio.sql")));
    gerador.reset(new GeradorBemAntigo(*dm));
    Roda(QStringLiteral("07"), {kBem});
    ASSERT_FALSE(gerador->GetParar());
    EXPECT_EQ(Linhas(Escrito(kBem), QStringLiteral("BemAtivoImobilizado"),
                     {"numeroRegistroBem", "numeroEmpenho", "data", "valor", "alteracaoBemAtivoImobilizado",
                      "percentual", "contaContabil", "numeroTombamento"}),
              (QStringList{
                  QStringLiteral("120001 2021030000007 2021-03-10 1000.00 01 0 123110101 120001"),
                  QStringLiteral("120001 2021030000007 2021-11-30 150.00 02 0 123110101 120001"),
                  QStringLiteral("120002 0000000000000 2019-06-01 500.00 01 0 123110102 120002"),
                  QStringLiteral("120002 0000000000000 2021-08-01 50.00 06 10.00 123110102 120002"),
                  QStringLiteral("120004 0000000000000 2021-01-20 400.00 01 0 123110102 120004"),
              }));
}
