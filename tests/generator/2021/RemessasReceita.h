#pragma once
// The revenue files of the layouts before 2022 as their tests run them: a
// fixture of the era with the runs of some codes compared with the expected
// files and status rows.
#include "GeradorFixture.h"

#include <QStringList>

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

inline const QString kContaReceita = QStringLiteral("ContaReceitaOrcamentaria.xml");
inline const QString kReceita = QStringLiteral("Receita.xml");
inline const QString kBalanceteReceita = QStringLiteral("BalanceteReceita.xml");

template <class Era>
class RemessasReceita : public Era {
protected:
    void PreparaReceita(const QString& extra = {}) { this->PreparaAreas({"receita"}, extra); }

    // One run: its code, the files chosen and the status rows it leaves.
    struct Remessa {
        const char* codigo;
        QStringList arquivos;
        std::vector<std::string> situacoes;
    };
    // Each run in turn, its files against the expected ones; `depois` looks
    // at what else a run left.
    void ConfereRemessas(std::initializer_list<Remessa> remessas,
                         const std::function<void(const QString&)>& depois = {})
    {
        for (const Remessa& r : remessas) {
            SCOPED_TRACE(r.codigo);
            const QString codigo = QString::fromLatin1(r.codigo);
            this->Roda(codigo, r.arquivos);
            ASSERT_FALSE(this->gerador->GetParar());
            for (const QString& arquivo : r.arquivos)
                EXPECT_EQ(this->Escrito(arquivo), QString::fromLatin1(this->Esperado(codigo, arquivo)))
                    << arquivo.toStdString();
            EXPECT_EQ(this->Situacoes(), r.situacoes);
            if (depois)
                depois(codigo);
        }
    }
};
