// The trial balance's opening against the year's closing events, in every
// layout era: the eras share the statements' conditions, and this program is
// the one that links them all. A December line of the events '8.13-22' and
// '8.13-23' posted with an opening kind closes the year: a record's opening
// and movement must make up its closing wherever the period counts it.
#include "../2022/Gerador2022Fixture.h"
#include "GeradoresEra.h"

#include <QMap>

#include <optional>
#include <ostream>

namespace {
const QString kVerificacao = QStringLiteral("BalanceteVerificacao.xml");

// Debit balances of one account's record: opening, movement and closing
// (their credit sides are zero).
struct Saldos {
    const char* anterior;
    const char* movimento;
    const char* atual;
};

struct CasoAbertura {
    const char* era; // "2026", "2025", "2022", "2021" or "antigo"
    int exercicio;
    const char* codigo;
    Saldos conta;                  // the analytic account of level 2
    std::optional<Saldos> nivel10; // the analytic account of level 10, where checked
};

// A chart of its own under '9': a synthetic account of level 1 with, under
// it, an analytic account of level 2 (the closing line's), its counterpart,
// and a synthetic account of level 2 whose analytic account of level 10 (read
// by the deeper statement) takes a closing line too. Each analytic account
// opens the year with 1000.00 on 1 January and closes it on 31 December with
// a line of kind 1 of 19.00 of a closing event; a line without an event
// opens the counterpart.
QString LinhasDoCaso(int exercicio)
{
    const QString ano = QString::number(exercicio);
    auto conta = [](const char* balco, const char* tipo, const char* titulo, const QStringList& niveis) {
        QString n;
        for (int k = 0; k < 11; ++k)
            n += QStringLiteral(", '%1'").arg(niveis.value(k, niveis.last()));
        return QStringLiteral("INSERT INTO CONPLA_TCE (DB, BALCO, TITCO, TIPO, D_C, IDENTIFICADOR_SUP_FINAN, GRUPO, "
                              "N1, N2, N3, N4, N5, N6, N7, N8, N9, N10, N11) VALUES (1, '%1', '%2', '%3', 'D', 'F', "
                              "'P'%4);\n")
            .arg(QLatin1String(balco), QLatin1String(titulo), QLatin1String(tipo), n);
    };
    const QString raiz = QStringLiteral("90000000000000000");
    const QString sintetica = QStringLiteral("93000000000000000");
    QStringList fundo{raiz};
    for (int k = 2; k <= 9; ++k)
        fundo << sintetica;
    fundo << QStringLiteral("93000000000000010");
    QString sql = conta("90000000000000000", "S", "ENCERRAMENTOS", {raiz}) +
                  conta("91000000000000000", "A", "CONTA ENCERRADA", {raiz, QStringLiteral("91000000000000000")}) +
                  conta("92000000000000000", "A", "CONTRAPARTIDA", {raiz, QStringLiteral("92000000000000000")}) +
                  conta("93000000000000000", "S", "GRUPO PROFUNDO", {raiz, sintetica}) +
                  conta("93000000000000010", "A", "CONTA DE NÍVEL DEZ", fundo);
    int sequencia = 99000;
    auto linha = [&](const char* balco, const QString& data, const char* evento, const char* debito,
                     const char* credito) {
        ++sequencia;
        sql += QStringLiteral("INSERT INTO CONDIA_TCE (DB, SEQUENCIA, DISCRI, UG, BALCO, DATAE, IE, EVENTO, CHAVE, "
                              "DEBIT, CREDI) VALUES (1, %1, 'Caso', 1, '%2', '%3', 1, %4, %1, %5, %6);\n")
                   .arg(sequencia)
                   .arg(QLatin1String(balco), data,
                        evento ? QStringLiteral("'%1'").arg(QLatin1String(evento)) : QStringLiteral("NULL"),
                        QLatin1String(debito), QLatin1String(credito));
    };
    const QString abertura = ano + QStringLiteral("-01-01");
    const QString fim = ano + QStringLiteral("-12-31");
    linha("91000000000000000", abertura, "1.1-01", "1000.00", "0");
    linha("93000000000000010", abertura, "1.1-01", "1000.00", "0");
    linha("92000000000000000", abertura, nullptr, "0", "2000.00");
    linha("91000000000000000", fim, "8.13-22", "19.00", "0");
    linha("93000000000000010", fim, "8.13-23", "19.00", "0");
    linha("92000000000000000", fim, "8.13-22", "0", "38.00");
    return sql;
}

void PrintTo(const CasoAbertura& c, std::ostream* os)
{
    *os << c.era << " " << c.exercicio << " \"" << c.codigo << '"';
}

qint64 Centavos(const QString& valor) { return qRound64(valor.toDouble() * 100); }

class AberturaBalanceteEras : public Gerador2022Fixture, public ::testing::WithParamInterface<CasoAbertura> {
protected:
    AberturaBalanceteEras()
        : Gerador2022Fixture(GetParam().exercicio, FabricaDaEra(QString::fromLatin1(GetParam().era)), PastasDa(GetParam().era))
    {
        semParticao = Era() == QLatin1String("antigo");
    }

    QString Era() const { return QString::fromLatin1(GetParam().era); }

    // The older eras' own tables and rows, as their fixtures load them.
    static QStringList PastasDa(const char* era)
    {
        const QString e = QString::fromLatin1(era);
        if (e == QLatin1String("2021"))
            return {QStringLiteral("gerador2021")};
        if (e == QLatin1String("antigo"))
            return {QStringLiteral("geradorantigo"), QStringLiteral("gerador2021")};
        return {};
    }

    void PreparaCaso()
    {
        const QString linhas = LinhasDoCaso(GetParam().exercicio);
        if (Era() == QLatin1String("2026"))
            PreparaScript(LeTexto(QStringLiteral(MIRVA_FIXTURES_DIR "/gerador2026/dados.sql")) + linhas);
        else
            Prepara(linhas);
    }
};

// Each record of the chart's accounts adds up (opening, plus the movement,
// is the closing), the level-2 and level-10 accounts with the balances of the
// code: the first period's opening is the opening line alone (its closing
// comes before the year's end), the year end that takes the closing events
// into its movement does not take them into its opening as well, and where
// the movement does not take them (the last year end, the deeper levels) the
// opening keeps them as the closing does.
TEST_P(AberturaBalanceteEras, OpeningLeavesTheYearsClosingEventsOut)
{
    const CasoAbertura& c = GetParam();
    PreparaCaso();
    Roda(QString::fromLatin1(c.codigo), {kVerificacao});
    ASSERT_FALSE(gerador->GetParar()) << ui.texts().join(u'\n').toStdString();

    QMap<QString, QStringList> registros; // account -> its records' texts
    const QString xml = Escrito(kVerificacao);
    const QStringList partes = xml.split(QStringLiteral("<BalanceteVerificacao>"));
    for (qsizetype i = 1; i < partes.size(); ++i) {
        const QString conta = ElementoDe(partes[i], QStringLiteral("contaContabil"));
        if (!conta.startsWith(QLatin1Char('9')))
            continue;
        registros[conta] << partes[i];
        if (conta == QLatin1String("93000000000000010") && !c.nivel10)
            continue;
        auto campo = [&](const char* nome) { return Centavos(ElementoDe(partes[i], QLatin1String(nome))); };
        EXPECT_EQ(campo("saldoAnteriorContaDevedora") - campo("saldoAnteriorContaCredora") +
                      campo("movimentoContaDevedora") - campo("movimentoContaCredora"),
                  campo("saldoAtualContaDevedora") - campo("saldoAtualContaCredora"))
            << conta.toStdString() << ":\n" << partes[i].toStdString();
    }

    const bool mensal = Era() == QLatin1String("2026") || Era() == QLatin1String("2025");
    const int passes = QString::fromLatin1(c.codigo).toInt() >= (mensal ? 13 : 7) ? 2 : 1;
    auto confere = [&](const char* conta, const Saldos& s) {
        SCOPED_TRACE(conta);
        const QStringList deConta = registros.value(QLatin1String(conta));
        ASSERT_EQ(deConta.size(), passes) << xml.toStdString();
        for (const QString& r : deConta) {
            EXPECT_EQ(ElementoDe(r, QStringLiteral("saldoAnteriorContaDevedora")), QString::fromLatin1(s.anterior));
            EXPECT_EQ(ElementoDe(r, QStringLiteral("saldoAnteriorContaCredora")), QStringLiteral("0.00"));
            EXPECT_EQ(ElementoDe(r, QStringLiteral("movimentoContaDevedora")), QString::fromLatin1(s.movimento));
            EXPECT_EQ(ElementoDe(r, QStringLiteral("movimentoContaCredora")), QStringLiteral("0.00"));
            EXPECT_EQ(ElementoDe(r, QStringLiteral("saldoAtualContaDevedora")), QString::fromLatin1(s.atual));
            EXPECT_EQ(ElementoDe(r, QStringLiteral("saldoAtualContaCredora")), QStringLiteral("0.00"));
        }
    };
    confere("91000000000000000", c.conta);
    if (c.nivel10)
        confere("93000000000000010", *c.nivel10);
}

// The monthly eras close the year at "12" and "13" and again at "14"; the
// bimonthly ones at "06" and "07" and again at "08". The 2021 layout writes
// its first bimester on the following exercise only. At the month or
// bimester of December the deeper levels read the closing line in the
// closing alone, as they read any line of an opening kind dated in the
// period: that sum is not checked here.
const Saldos kAbertura{"1000.00", "0.00", "1000.00"};
const Saldos kNoMovimento{"1000.00", "19.00", "1019.00"};
const Saldos kNaAbertura{"1019.00", "0.00", "1019.00"};

INSTANTIATE_TEST_SUITE_P(
    Eras, AberturaBalanceteEras,
    ::testing::Values(CasoAbertura{"2026", 2026, "01", kAbertura, kAbertura},
                      CasoAbertura{"2026", 2026, "12", kNoMovimento, std::nullopt},
                      CasoAbertura{"2026", 2026, "13", kNoMovimento, kNaAbertura},
                      CasoAbertura{"2026", 2026, "14", kNaAbertura, kNaAbertura},
                      CasoAbertura{"2025", 2025, "01", kAbertura, kAbertura},
                      CasoAbertura{"2025", 2025, "13", kNoMovimento, kNaAbertura},
                      CasoAbertura{"2025", 2025, "14", kNaAbertura, kNaAbertura},
                      CasoAbertura{"2022", 2023, "01", kAbertura, kAbertura},
                      CasoAbertura{"2022", 2023, "06", kNoMovimento, std::nullopt},
                      CasoAbertura{"2022", 2023, "07", kNoMovimento, kNaAbertura},
                      CasoAbertura{"2022", 2023, "08", kNaAbertura, kNaAbertura},
                      CasoAbertura{"2021", 2022, "01", kAbertura, kAbertura},
                      CasoAbertura{"2021", 2021, "07", kNoMovimento, kNaAbertura},
                      CasoAbertura{"2021", 2021, "08", kNaAbertura, kNaAbertura},
                      CasoAbertura{"antigo", 2019, "01", kAbertura, kAbertura},
                      CasoAbertura{"antigo", 2019, "07", kNoMovimento, kNaAbertura},
                      CasoAbertura{"antigo", 2019, "08", kNaAbertura, kNaAbertura}),
    [](const ::testing::TestParamInfo<CasoAbertura>& info) {
        return std::string(info.param.era) + "_" + std::to_string(info.param.exercicio) + "_" + info.param.codigo;
    });
} // namespace
