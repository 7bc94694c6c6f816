// The accounting movements of the 2022 layout on the 2025 journal rows moved
// to 2023 (gerador2025/contabil.sql): the renumbering of a bimester and of
// the first year-end remittance, the locks it lifts and puts back, and the
// rollback of all of it when it fails.
#include "Gerador2022Fixture.h"
#include "Linhas2022.h"

#include <string>
#include <vector>

namespace {
const QString kMovimento = QStringLiteral("MovimentoContabil.xml");

// The journal before any run: partition, line, number.
const std::vector<std::string> kIniciais = {
    "i:1 | i:9001 | i:100", "i:1 | i:9002 | i:100", "i:1 | i:9003 | i:101", "i:1 | i:9004 | i:101",
    "i:1 | i:9005 | i:555", "i:1 | i:9006 | i:555", "i:1 | i:9007 | i:555", "i:1 | i:9008 | null",
    "i:1 | i:9009 | i:556", "i:1 | i:9010 | null",  "i:1 | i:9011 | null",  "i:2 | i:9001 | i:777",
};
// The locks with the prefecture's journal locked for the year.
const std::vector<std::string> kTravas = {"i:1 | i:1 | D:2023-12-31", "i:1 | i:2 | null", "i:2 | i:1 | D:2023-01-31"};

// The initial numbers with some lines renumbered.
std::vector<std::string> Com(std::initializer_list<std::pair<int, const char*>> novos)
{
    std::vector<std::string> v = kIniciais;
    for (const auto& [sequencia, numero] : novos)
        for (std::string& linha : v)
            if (linha.rfind("i:1 | i:" + std::to_string(sequencia) + " |", 0) == 0)
                linha = "i:1 | i:" + std::to_string(sequencia) + " | " + numero;
    return v;
}
} // namespace

class Contabil2022 : public Gerador2022Fixture {
protected:
    std::vector<std::string> Numeros()
    {
        return Coluna(QStringLiteral("SELECT DB, SEQUENCIA, SEQ_SAGRES FROM CONDIA_TCE WHERE SEQUENCIA IS NOT NULL "
                                     "ORDER BY DB, SEQUENCIA"));
    }
};

// A bimester numbers afresh the lines of its two months, and only those; the
// first year-end remittance numbers what is left without a number and the
// closing kinds. The prefecture's journal is locked for the year: the lock
// is lifted for the renumbering and back afterwards, every other one as it
// was. The file holds the bimester's lines of the entity.
TEST_F(Contabil2022, RenumbersThePeriodUnderTheLocks)
{
    struct Caso {
        const char* codigo;
        std::vector<std::string> numeros;
        QStringList registros; // the file's entry, line and side, in file order
    };
    const Caso casos[] = {
        // March and April: April's entry (February's and May's keep theirs).
        {"02", Com({{9003, "i:9001"}, {9004, "i:9001"}}),
         {QStringLiteral("0000000009001 0000000009003 C"), QStringLiteral("0000000009001 0000000009004 D")}},
        // May and June: May's entries, the chamber's line in the entry of the
        // 20th; the line on an account missing from the chart loses its number
        // and goes to the file without one.
        {"03",
         Com({{9005, "i:9001"}, {9006, "i:9001"}, {9007, "i:9002"}, {9008, "i:9002"}, {9009, "null"}}),
         {QStringLiteral("0 0000000009009 D"), QStringLiteral("0000000009001 0000000009005 D"),
          QStringLiteral("0000000009001 0000000009006 C"), QStringLiteral("0000000009002 0000000009007 D"),
          QStringLiteral("0000000009002 0000000009007 C")}},
        // The year's lines without a number (after the repaired cash line of
        // January, which has no key to show here), then the year-end kinds.
        {"07", Com({{9008, "i:9002"}, {9010, "i:9003"}, {9011, "i:9003"}}), {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.codigo);
        PreparaAreas({"contabil"}, DiarioTravado());
        Roda(QString::fromLatin1(c.codigo), {kMovimento});
        ASSERT_FALSE(gerador->GetParar());
        EXPECT_EQ(Numeros(), c.numeros);
        EXPECT_EQ(Travas(), kTravas);
        if (!c.registros.isEmpty())
            EXPECT_EQ(Linhas(Escrito(kMovimento), QStringLiteral("MovimentoContabil"), {"numeroLancamento", "numeroRegistro", "identificador"}),
                      c.registros);
    }
}

// A renumbering that fails half way changes nothing: every number and every
// lock is as before, no file is written and the log says why.
TEST_F(Contabil2022, AFailedRenumberingRollsBackAllOfIt)
{
    PreparaAreas({"contabil"},
                 DiarioTravado() +
                     QStringLiteral("CREATE EXCEPTION NUMERO_RECUSADO 'numero recusado';"
                                    "SET TERM ^ ;"
                                    "CREATE TRIGGER CONDIA_RECUSA FOR CONDIA_TCE BEFORE UPDATE AS BEGIN "
                                    "  IF (NEW.SEQUENCIA = 9006 AND NEW.SEQ_SAGRES IS NOT NULL) THEN "
                                    "EXCEPTION NUMERO_RECUSADO; END^"
                                    "SET TERM ; ^"));
    Roda(QStringLiteral("03"), {kMovimento});
    EXPECT_EQ(Numeros(), kIniciais);
    EXPECT_EQ(Travas(), kTravas);
    EXPECT_FALSE(QFile::exists(PastaDoCodigo(QStringLiteral("03")) + kMovimento));
    EXPECT_EQ(Situacoes(), std::vector<std::string>{"MovimentoContabil.xml | i:0 | 03º Bimestre | i:0"});
    const std::vector<std::string> log = LogDoArquivo(Gerador().ArquivoLog());
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].rfind("'MovimentoContabil.xml' | 'Impeditivo' | 'O arquivo MovimentoContabil.xml não foi gerado: "
                           "a numeração dos lançamentos contábeis falhou e nada foi alterado (",
                           0),
              0u);
}
