/*
 * Configures the shared generator window for the monthly layouts: the budget, twelve months and
 * two remittances as references, its own button names and prompt, and the ordenada and tempo
 * options on. The window registers itself in FrmGerador2025 while it lives. The era is derived
 * from exercise and reference, and the file list from the era.
 */
#include "uGerador2025.h"

TFrmGerador2025* FrmGerador2025 = nullptr;

namespace {
const QStringList kReferencias = {
    QStringLiteral("00 - ORÇAMENTO"), QStringLiteral("01 - JANEIRO"),  QStringLiteral("02 - FEVEREIRO"),
    QStringLiteral("03 - MARÇO"),     QStringLiteral("04 - ABRIL"),    QStringLiteral("05 - MAIO"),
    QStringLiteral("06 - JUNHO"),     QStringLiteral("07 - JULHO"),    QStringLiteral("08 - AGOSTO"),
    QStringLiteral("09 - SETEMBRO"),  QStringLiteral("10 - OUTUBRO"),  QStringLiteral("11 - NOVEMBRO"),
    QStringLiteral("12 - DEZEMBRO"),  QStringLiteral("13ª  REMESSA"),  QStringLiteral("14ª  REMESSA"),
};

} // namespace

TFrmGerador2025::TFrmGerador2025(QWidget* parent)
    : TFrmGeradorBase({.objectName = QStringLiteral("FrmGerador2025"),
                       .referencias = kReferencias,
                       .botaoGerar = QStringLiteral("BtnGerar"),
                       .botaoCancelar = QStringLiteral("BtnCancelar"),
                       .semReferencia = QStringLiteral("Selecione o Mês de Referência!"),
                       .ordenada = true,
                       .tempo = true},
                      parent)
{
    FrmGerador2025 = this;
}

// Clears the global only if no later window has replaced it.
TFrmGerador2025::~TFrmGerador2025()
{
    if (FrmGerador2025 == this)
        FrmGerador2025 = nullptr;
}

// The file list of the era the exercise has at reference 0, the budget.
QStringList TFrmGerador2025::ArquivosDaEra(int exercicio)
{
    return ArquivosSicap(EraSicap(exercicio, 0));
}

TEraJanela TFrmGerador2025::Era(int exercicio, int referencia) const
{
    const QString era = EraSicap(exercicio, referencia);
    return {era, ArquivosSicap(era)};
}

// The attached file changes with the exercise: 2025 gives CONTADISPONIBILIDADE.XML, while 2026 and
// later give ATIVOFINANCEIRO.XML.
QString TFrmGerador2025::ArquivoAcoplado(int exercicio) const
{
    return exercicio < 2026 ? QStringLiteral("CONTADISPONIBILIDADE.XML") : QStringLiteral("ATIVOFINANCEIRO.XML");
}
