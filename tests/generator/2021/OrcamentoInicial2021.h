#pragma once
// The initial budget's run as the 2021 and the oldest layouts make it on
// their fixtures (the budget-law rows of the 2025 fixture and the era's own):
// every file compared with its expected one, the status rows (newest on top,
// the budget files under the catalogue's label). The oldest layout's files
// differ only where its expected files do.
#include <QStringList>

#include <gtest/gtest.h>

#include <string>
#include <vector>

template <class Fixture>
class ComOrcamentoInicial2021 : public Fixture {
protected:
    void ConfereOrcamentoInicial()
    {
        const QStringList arquivos{QStringLiteral("LeiOrcamentaria.xml"), QStringLiteral("LoaReceita.xml"),
            QStringLiteral("LoaDespesa.xml"), QStringLiteral("MetaFiscalAnexoI.xml"), QStringLiteral("Ppa.xml")};
        this->PreparaAreas({"leis"});
        this->EscreveMetas({{"1", "1500000.00"}, {"2", "1400000"}, {"3", "1450000.10"}, {"4", "1300000"},
            {"5", "100000"}, {"6", "-50000"}, {"7", "800000"}});
        this->Roda(QStringLiteral("00"), arquivos);
        ASSERT_FALSE(this->gerador->GetParar());
        for (const QString& arquivo : arquivos) {
            SCOPED_TRACE(arquivo.toStdString());
            const QString xml = this->Escrito(arquivo);
            EXPECT_EQ(xml, QString::fromLatin1(this->Esperado(QStringLiteral("00"), arquivo)));
            // Nothing of the other client, of the chamber or of the other year.
            for (const char* alheio : {"OUTR", "7777", "999"})
                EXPECT_FALSE(xml.contains(QLatin1String(alheio))) << alheio;
        }
        EXPECT_EQ(this->Situacoes(), (std::vector<std::string>{
                                         "MetaFiscalAnexoI.xml | i:1 | Relacional | i:1",
                                         "LoaDespesa.xml | i:1 | Relacional | i:5",
                                         "LoaReceita.xml | i:1 | Relacional | i:8",
                                         "Ppa.xml | i:0 | Relacional | i:3",
                                         "LeiOrcamentaria.xml | i:0 | Relacional | i:1",
                                     }));
    }
};
