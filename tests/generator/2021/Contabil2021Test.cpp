// The accounting movements of the 2021 layout, on the 2025 journal moved to
// 2021 (gerador2025/contabil.sql) and the lines 21xxx of
// gerador2021/balancos.sql: the numbers a run gives, the journal locks it
// lifts and puts back, and a failed renumbering that changes nothing.
#include "Gerador2021Fixture.h"

#include "../2022/Linhas2022.h"

#include <map>
#include <string>
#include <vector>

namespace {
const QString kMovimento = QStringLiteral("MovimentoContabil.xml");

// The journal's numbers before any run, by partition and line.
const std::map<std::pair<int, int>, std::string> kIniciais = {
    {{1, 9001}, "i:100"},   {{1, 9002}, "i:100"},   {{1, 9003}, "i:101"},   {{1, 9004}, "i:101"},
    {{1, 9005}, "i:555"},   {{1, 9006}, "i:555"},   {{1, 9007}, "i:555"},   {{1, 9008}, "null"},
    {{1, 9009}, "i:556"},   {{1, 9010}, "null"},    {{1, 9011}, "null"},    {{1, 21001}, "i:2100"},
    {{1, 21002}, "i:2100"}, {{1, 21003}, "i:2100"}, {{1, 21004}, "i:2100"}, {{1, 21011}, "i:2101"},
    {{1, 21012}, "i:2102"}, {{1, 21013}, "i:2100"}, {{1, 21014}, "i:2100"}, {{1, 21015}, "i:2103"},
    {{1, 21016}, "i:2103"}, {{1, 21017}, "i:2199"}, {{2, 9001}, "i:777"},
};

// The numbers as Coluna reads them, with client 1's lines `novos` changed.
std::vector<std::string> Numeros(const std::map<int, std::string>& novos)
{
    std::vector<std::string> v;
    for (const auto& [chave, numero] : kIniciais) {
        const auto novo = chave.first == 1 ? novos.find(chave.second) : novos.end();
        v.push_back("i:" + std::to_string(chave.first) + " | i:" + std::to_string(chave.second) + " | " +
                    (novo != novos.end() ? novo->second : numero));
    }
    return v;
}

// The prefecture locked for the year, the other client's January as the fixture has it.
const std::vector<std::string> kTravas = {"i:1 | i:1 | D:2021-12-31", "i:1 | i:2 | null", "i:2 | i:1 | D:2021-01-31"};

// A trigger that refuses to number line 21012.
const QString kRecusa = QStringLiteral("CREATE EXCEPTION NUMERO_RECUSADO 'numero recusado';"
                                       "SET TERM ^ ;"
                                       "CREATE TRIGGER CONDIA_RECUSA FOR CONDIA_TCE BEFORE UPDATE AS BEGIN "
                                       "  IF (NEW.SEQUENCIA = 21012 AND NEW.SEQ_SAGRES IS NOT NULL) THEN "
                                       "EXCEPTION NUMERO_RECUSADO; END^"
                                       "SET TERM ; ^");
} // namespace

class Contabil2021 : public Gerador2021Fixture {};

// Bimester "04" numbers afresh every line of July and August, whatever its
// kind, and writes the entity's lines of kinds 2 to 30 (July's opening and
// closing-kind lines are numbered but not sent). "07" clears the numbers of
// every line of kind 33 or 34, of any date or entity (the earlier year's
// closing line of the chamber stays without one), and numbers the year's
// lines left without a number. Under the prefecture's lock throughout, put
// back afterwards. When a line refuses its number, nothing changes: every
// number and lock as before, no file, the problem logged.
TEST_F(Contabil2021, RenumbersThePeriodUnderTheLocksOrNothing)
{
    struct Caso {
        const char* codigo;
        QString extra;
        std::map<int, std::string> numeros;
        QStringList registros; // entry, line, side, type; empty when no file
    };
    const Caso casos[] = {
        {"04", {}, {{21015, "i:9001"}, {21016, "i:9002"}, {21012, "i:9003"}},
         {QStringLiteral("0000000009003 0000000021012 C 1")}},
        {"07", {}, {{9008, "i:9002"}, {9010, "i:9003"}, {9011, "i:9003"}, {21017, "null"}}, {}},
        {"04", kRecusa, {}, {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.codigo) + (c.extra.isEmpty() ? "" : " refused"));
        PreparaAreas({"contabil"}, DiarioTravado() + c.extra);
        Roda(QString::fromLatin1(c.codigo), {kMovimento});
        EXPECT_EQ(Coluna(QStringLiteral("SELECT DB, SEQUENCIA, SEQ_SAGRES FROM CONDIA_TCE WHERE SEQUENCIA IS NOT NULL "
                                        "ORDER BY DB, SEQUENCIA")),
                  Numeros(c.numeros));
        EXPECT_EQ(Travas(), kTravas);
        if (c.extra.isEmpty()) {
            ASSERT_FALSE(gerador->GetParar());
            if (!c.registros.isEmpty())
                EXPECT_EQ(Linhas(Escrito(kMovimento), QStringLiteral("MovimentoContabil"),
                                 {"numeroLancamento", "numeroRegistro", "identificador", "tipo"}),
                          c.registros);
            continue;
        }
        EXPECT_FALSE(QFile::exists(PastaDoCodigo(QString::fromLatin1(c.codigo)) + kMovimento));
        ASSERT_EQ(Situacoes().size(), 1u);
        EXPECT_EQ(Situacoes()[0].rfind("MovimentoContabil.xml | i:0 | ", 0), 0u) << Situacoes()[0];
        const std::vector<std::string> log = LogDoArquivo(Gerador().ArquivoLog());
        ASSERT_EQ(log.size(), 1u);
        EXPECT_NE(log[0].find("'Impeditivo' | 'O arquivo MovimentoContabil.xml não foi gerado: a numeração dos "
                              "lançamentos contábeis falhou e nada foi alterado ("),
                  std::string::npos)
            << log[0];
        EXPECT_NE(log[0].find("numero recusado"), std::string::npos) << log[0];
    }
}
