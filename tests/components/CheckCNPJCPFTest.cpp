#include "EChkCNPJ.h"
#include "EChkCPF.h"

#include <QPointer>
#include <gtest/gtest.h>

namespace {

TEST(TEvCheckCNPJ, IsValid)
{
    const struct {
        const char* cnpj;
        bool valido;
    } casos[] = {
        {"48.392.017/0001-68", true},
        {"48392017000168", true},
        {"  48.392.017/0001-68 ", true},
        {"48.392.017/0001-69", false},  // second check digit
        {"48.392.017/0001-78", false},  // first check digit
        {"00000000000000", false},
        {"00.000.000/0000-00", false},
        {"12.ABC.345/01DE-35", true},   // alphanumeric base
        {"12ABC34501DE35", true},
        {"12.abc.345/01de-35", false},  // letters are upper-case only
        {"12.ABC.345/01DE-3A", false},  // check digits are digits
        {"48.392.017/0001 68", false},  // a blank inside is not removed
        {"48 392 017 0001 68", false},
        {"4839201700016", false},       // 13 characters
        {"", false},
        {"   ", false},
        {"ab48392017000168", false},    // the form is found, but not at the start
        {"00000000000000X", false},     // a base of zeros with something after it
    };
    for (const auto& c : casos)
        EXPECT_EQ(TEvCheckCNPJ::IsValid(QString::fromUtf8(c.cnpj)), c.valido) << c.cnpj;
}

TEST(TEvCheckCNPJ, CalculaDV)
{
    EXPECT_EQ(TEvCheckCNPJ::CalculaDV(QStringLiteral("483920170001")), QStringLiteral("68"));
    EXPECT_EQ(TEvCheckCNPJ::CalculaDV(QStringLiteral("12ABC34501DE")), QStringLiteral("35"));
    EXPECT_EQ(TEvCheckCNPJ::CalculaDV(QStringLiteral("48.392.017/0001")), QStringLiteral("68"));
    // Remainders 0 and 1 give the digit 0.
    EXPECT_EQ(TEvCheckCNPJ::CalculaDV(QStringLiteral("000000000001")), QStringLiteral("91"));
    EXPECT_EQ(TEvCheckCNPJ::CalculaDV(QStringLiteral("112223330001")), QStringLiteral("81"));

    for (const char* base : {"", "000000000000", "00.000.000/0000", "12abc34501de", "48392017000", "4839 2017000"}) {
        try {
            TEvCheckCNPJ::CalculaDV(QString::fromUtf8(base));
            ADD_FAILURE() << "accepted: " << base;
        } catch (const EEvCheckCNPJ& e) {
            EXPECT_EQ(e.Message(), QStringLiteral("CNPJ %1 não é válido para o cálculo do DV").arg(QString::fromUtf8(base)));
        }
    }
}

TEST(TEvCheckCPF, IsValid)
{
    const struct {
        const char* cpf;
        bool valido;
    } casos[] = {
        {"394.617.285-73", true},
        {"39461728573", true},
        {" 394 617 285/73 ", true},
        {"111.111.111-11", false},
        {"000.000.000-00", false},
        {"394.617.285-74", false},
        {"394.617.285-63", false},
        {"394.617.285-7A", false},
        {"394,617,285-73", false},
        {"", true},                  // no digit at all: nothing typed yet
        {"___.___.___-__", true},
        {"3946172857", false},       // 10 digits
        {"394617285731", false},     // 12 digits
        {"529.982.247-25", true},
        {"123.456.789-09", true},    // a second digit from remainder 10
    };
    for (const auto& c : casos)
        EXPECT_EQ(TEvCheckCPF::IsValid(QString::fromUtf8(c.cpf)), c.valido) << c.cpf;
}

TEST(TEvCheckCNPJ, ComponentStateNeedsNoCheckOfItsOwn)
{
    TEvCheckCNPJ cnpj;
    TEvCheckCPF cpf;
    cnpj.SetCNPJ(QStringLiteral("48.392.017/0001-68"));
    cpf.SetCPF(QStringLiteral("394.617.285-74"));
    EXPECT_TRUE(cnpj.Valid());
    EXPECT_FALSE(cpf.Valid());
    // The associated edit going away clears the link.
    auto* edit = new QObject;
    cnpj.SetAssociate(edit);
    cpf.SetAssociate(edit);
    delete edit;
    EXPECT_EQ(cnpj.Associate(), nullptr);
    EXPECT_EQ(cpf.Associate(), nullptr);
}

} // namespace
