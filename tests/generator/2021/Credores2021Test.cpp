// The creditor, transfer and extra-budget files of the 2021 layout on the
// 2025 creditor rows moved to 2021 and the resource cases of
// gerador2021/despesa.sql (transfers and receipts 6301 to 6304 of May).
#include "../2022/Linhas2022.h"
#include "Gerador2021Fixture.h"

class Credores2021 : public Gerador2021Fixture {
protected:
    explicit Credores2021(int exercicio = 2021) : Gerador2021Fixture(exercicio) {}

    const QString kExtra = QStringLiteral("ReceitaDespesaExtraOrcamentaria.xml");
    const QString kTransferencia = QStringLiteral("Transferencia.xml");
    const QString kCredor = QStringLiteral("Credor.xml");
};

// The cases of May, in the third bimester of the exercise after 2021.
class Credores2021Maio : public Credores2021 {
protected:
    Credores2021Maio() : Credores2021(kAnoSeguinte) {}
};

// A transfer leg goes with the court code of its account's link, "0" when
// the link has none and an empty element when the code was stored empty;
// the branch is the stored text cut to five characters. The account's
// resource details are not read: the 2025 transfers, whose accounts have no
// link, go as "0", also the one without details.
TEST_F(Credores2021Maio, TransferLegsTakeTheirAccountsCourtCode)
{
    PreparaAreas({"credores"});
    Roda(QStringLiteral("03"), {kTransferencia});
    ASSERT_FALSE(gerador->GetParar());
    const QStringList linhas = Linhas(EscritoEm2021(kTransferencia), QStringLiteral("Transferencia"),
                                      {"numeroLancamento", "debitoCredito", "idRecursoVinculado", "agenciaBanco", "valor"});
    EXPECT_EQ(QueComecam(linhas, QStringLiteral("00000000063")),
              (QStringList{QStringLiteral("0000000006301 2 001000000 36150 100.00"),
                           QStringLiteral("0000000006301 1 002000000 0655 100.00"),
                           QStringLiteral("0000000006302 2 002000000 0655 40.00"),
                           QStringLiteral("0000000006302 1 001000000 36150 40.00"),
                           QStringLiteral("0000000006303 2 0 0001 15.00"),
                           QStringLiteral("0000000006303 1  0002 15.00"),
                           QStringLiteral("0000000006304 2  0002 5.00"),
                           QStringLiteral("0000000006304 1 0 0001 5.00")}));
    EXPECT_EQ(QueComecam(linhas, QStringLiteral("0000000007005")),
              (QStringList{QStringLiteral("0000000007005 2 0 3615 20.00"), QStringLiteral("0000000007005 1 0 00000 20.00")}));
}

// The file of the bimester, on the transfers of the cases alone: one record
// per leg, each on its own account (the origin's "2", the destination's "1").
TEST_F(Credores2021Maio, TransferFileOfTheBimester)
{
    Prepara();
    Roda(QStringLiteral("03"), {kTransferencia});
    ASSERT_FALSE(gerador->GetParar());
    EXPECT_EQ(EscritoEm2021(kTransferencia).toLatin1(), Esperado(QStringLiteral("03"), kTransferencia, {QStringLiteral("transferencias")}));
}

// An extra-budget movement goes with the court code of its line's link, "0"
// when the link has none and an empty element when it was stored empty; a
// line whose link has no VINCODIGO row sends nothing (the 2025 receipts,
// whose lines carry no link). The payment order 7007, whose commitment lacks
// its link, goes with its line's.
TEST_F(Credores2021Maio, ExtraBudgetMovementsByTheirLinesCode)
{
    PreparaAreas({"credores"});
    Roda(QStringLiteral("03"), {kExtra});
    ASSERT_FALSE(gerador->GetParar());
    EXPECT_EQ(Linhas(EscritoEm2021(kExtra), QStringLiteral("ReceitaDespesaExtraOrcamentaria"),
                     {"numeroExtraOrcamentario", "idRecursoVinculado", "despesaReceita", "valor"}),
              (QStringList{QStringLiteral("0000000006301 0 R 12.00"), QStringLiteral("0000000006302  R 7.00"),
                           QStringLiteral("0000000007001 1500000 D 80.00"),
                           QStringLiteral("0000000007003 1600000 D 15.00"),
                           QStringLiteral("0000000007003 1600000 D 25.00"),
                           QStringLiteral("0000000007007 1500000 D 5.00")}));
}

// The last year-end remittance reads every entity's commitments: a creditor
// hired by the prefecture and by the chamber is written once, one hired by
// the chamber alone is written too.
TEST_F(Credores2021, LastYearEndWritesACreditorOfTwoEntitiesOnce)
{
    PreparaAreas({"credores"});
    Roda(QStringLiteral("08"), {kCredor});
    ASSERT_FALSE(gerador->GetParar());
    const QStringList credores = Valores(Escrito(kCredor), QStringLiteral("Credor"), QStringLiteral("idCredor"));
    EXPECT_EQ(credores.count(QStringLiteral("20102030000116")), 1) << credores.join(u',').toStdString();
    EXPECT_EQ(credores.count(QStringLiteral("07100000000102")), 1) << credores.join(u',').toStdString();
}
