// The transfers and extra-budget movements of the 2022 layout over a
// bimester, on the 2025 creditor rows moved to 2023 (gerador2025/credores.sql:
// May's movements, one transfer and one payment of April, a receipt of June).
#include "Gerador2022Fixture.h"
#include "Linhas2022.h"

namespace {
const QString kExtra = QStringLiteral("ReceitaDespesaExtraOrcamentaria.xml");
const QString kTransferencia = QStringLiteral("Transferencia.xml");
} // namespace

class Credores2022 : public Gerador2022Fixture {};

// March and April take April's transfer and payment only. May and June take
// the rest: a payment order paid in May and again in June is one record with
// the sum, and June's receipt is written beside May's.
TEST_F(Credores2022, TransfersAndExtraBudgetOverTheBimester)
{
    struct Caso {
        const char* codigo;
        QStringList transferencias;
        QStringList pagamentos; // the extra-budget order 7001 and April's 7004
        QStringList recebimentos;
    };
    const Caso casos[] = {
        {"02", {QStringLiteral("0000000007004 2"), QStringLiteral("0000000007004 1")}, {QStringLiteral("0000000007004 10.00 D")}, {}},
        {"03",
         {QStringLiteral("0000000007001 2"), QStringLiteral("0000000007001 1"), QStringLiteral("0000000007002 2"),
          QStringLiteral("0000000007002 1"), QStringLiteral("0000000007003 2")},
         {QStringLiteral("0000000007001 100.00 D")},
         {QStringLiteral("0000000007001 40.00 R"), QStringLiteral("0000000007005 10.00 R")}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.codigo);
        PreparaAreas({"credores"},
                     QStringLiteral("INSERT INTO RATEIO_PAGAMENTO (ID, DB, ORDPG, PKEMP, ORDPGSEQ, DTLAN, VALOR, CONTA, "
                                    "EMPRESA) VALUES (7020, 1, 7001, 7101, 7001, '2023-06-03', 20.00, '7001', 1);"));
        Roda(QString::fromLatin1(c.codigo), {kExtra, kTransferencia});
        ASSERT_FALSE(gerador->GetParar());
        EXPECT_EQ(Linhas(Escrito(kTransferencia), QStringLiteral("Transferencia"), {"numeroLancamento", "debitoCredito"}),
                  c.transferencias);
        const QStringList extras = Linhas(Escrito(kExtra), QStringLiteral("ReceitaDespesaExtraOrcamentaria"),
                                          {"numeroExtraOrcamentario", "valor", "despesaReceita"});
        QStringList pagamentos, recebimentos;
        for (const QString& l : extras) {
            if (l.endsWith(QStringLiteral(" R")))
                recebimentos << l;
            else if (l.startsWith(QStringLiteral("0000000007001 ")) || l.startsWith(QStringLiteral("0000000007004 ")))
                pagamentos << l;
        }
        EXPECT_EQ(pagamentos, c.pagamentos) << extras.join(u',').toStdString();
        if (!c.recebimentos.isEmpty())
            EXPECT_EQ(QueComecam(recebimentos, QStringLiteral("0000000007001 ")) +
                          QueComecam(recebimentos, QStringLiteral("0000000007005 ")),
                      c.recebimentos);
    }
}
