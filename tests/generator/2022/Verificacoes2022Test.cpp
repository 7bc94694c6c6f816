// The checks of a 2022 run before its files where they differ from 2025:
// the bimester's closing month, the year-end codes "07" and "08", the
// resource-link message before its report.
#include "Gerador2022Fixture.h"
#include "MensagensGerador.h"

namespace {
using namespace MensagensGerador;

const QString kRelatorio = QStringLiteral("[relatório dos vínculos]");

// The window port that also places the printed reports among the message boxes.
class PortaComRelatorios : public PortaGravada {
public:
    explicit PortaComRelatorios(const RecordingUi& ui) : m_ui(ui) {}
    void ImprimeRelatorio(TRelatorioGeracao relatorio, TDataSet& dados) override
    {
        PortaGravada::ImprimeRelatorio(relatorio, dados);
        if (relatorio == TRelatorioGeracao::ErroVinculo)
            m_relatorioApos = int(m_ui.boxes.size());
    }
    QStringList Eventos() const
    {
        QStringList eventos = m_ui.texts();
        if (m_relatorioApos >= 0)
            eventos.insert(m_relatorioApos, kRelatorio);
        return eventos;
    }

private:
    const RecordingUi& m_ui;
    int m_relatorioApos = -1;
};
} // namespace

class Verificacoes2022 : public Gerador2022Fixture {};

TEST_F(Verificacoes2022, WhatEachCodeChecks)
{
    struct Caso {
        const char* nome;
        const char* codigo;
        const char* sql;
        QStringList eventos;
        bool para;
    };
    const Caso casos[] = {
        // The bimester's balance is that of its second month.
        {"03 without June's balance", "03", "DELETE FROM CONPLA_TCE_MES WHERE UG = 1 AND MES = 6;", {kBalancete}, true},
        {"03 without May's balance", "03", "DELETE FROM CONPLA_TCE_MES WHERE UG = 1 AND MES = 5;", {kSucesso}, false},
        {"07 without the client's closing entries", "07", "DELETE FROM CONDIA_TCE WHERE DB = 1 AND IE IN (33, 34);",
            {kEncerramento}, true},
        {"07 with one entity's closing entries", "07",
            "DELETE FROM CONDIA_TCE WHERE DB = 1 AND UG = 2 AND IE IN (33, 34);", {kSucesso}, false},
        {"08 names the entity without closing entries", "08",
            "DELETE FROM CONDIA_TCE WHERE DB = 1 AND UG = 2 AND IE IN (33, 34);", {EncerramentoDa("2")}, true},
        {"a bimester does not look at closing entries", "06", "DELETE FROM CONDIA_TCE WHERE IE IN (33, 34);",
            {kSucesso}, false},
        // The message comes first, then its report.
        {"resource links differ", "03",
            "INSERT INTO DESPES (DB, PKEMP, PKEMPA, NEMPG, FICHA, VINGRUPO, VINCODIGO, VADEM, DATAE, TPEM) "
            "VALUES (1, 4001, 4001, 4001, 1, '01', '0002', 10.5, '2023-05-05', 'OR');",
            {kVinculos, kRelatorio}, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        Prepara(QString::fromLatin1(c.sql));
        ui.boxes.clear();
        PortaComRelatorios porta2022(ui);
        Roda(QString::fromLatin1(c.codigo), {});
        EXPECT_EQ(gerador->GetParar(), c.para);
        EXPECT_EQ(porta2022.Eventos(), c.eventos);
        TearDown();
    }
}
