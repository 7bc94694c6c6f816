/*
 * Configures the shared generator window for the bimonthly layouts: the budget, six bimesters and
 * two remittances as references, its own button names and prompt, and the ordenada and tempo
 * options off. The window registers itself in FrmGerador while it lives. The era, and with it the
 * file list, follows from exercise and reference, while the attached file is the same for every
 * year.
 */
#include "uGerador.h"

#include <QCheckBox>
#include <QComboBox>

TFrmGerador* FrmGerador = nullptr;

namespace {
const QStringList kReferencias = {
    QStringLiteral("00 - ORÇAMENTO"), QStringLiteral("01 - BIMESTRE"), QStringLiteral("02 - BIMESTRE"),
    QStringLiteral("03 - BIMESTRE"),  QStringLiteral("04 - BIMESTRE"), QStringLiteral("05 - BIMESTRE"),
    QStringLiteral("06 - BIMESTRE"),  QStringLiteral("07ª  REMESSA"),  QStringLiteral("08ª  REMESSA"),
};

} // namespace

TFrmGerador::TFrmGerador(QWidget* parent)
    : TFrmGeradorBase({.objectName = QStringLiteral("FrmGerador"),
                       .referencias = kReferencias,
                       .botaoGerar = QStringLiteral("RzBitBtn1"),
                       .botaoCancelar = QStringLiteral("RzBitBtn2"),
                       .semReferencia = QStringLiteral("Selecione o Bimestre de Referência!"),
                       .ordenada = false,
                       .tempo = false},
                      parent)
{
    FrmGerador = this;
}

// Clears the global only if a later window has not taken it over.
TFrmGerador::~TFrmGerador()
{
    if (FrmGerador == this)
        FrmGerador = nullptr;
}

QStringList TFrmGerador::ArquivosDaEra2020() { return ArquivosSicap(QStringLiteral("antigo")); }

QStringList TFrmGerador::ArquivosDaEra2021() { return ArquivosSicap(QStringLiteral("2021")); }

TEraJanela TFrmGerador::Era(int exercicio, int referencia) const
{
    const QString era = EraSicap(exercicio, referencia);
    return {era, ArquivosSicap(era)};
}

QString TFrmGerador::ArquivoAcoplado(int) const { return QStringLiteral("CONTADISPONIBILIDADE.XML"); }

// The generator is replaced before the grid is refreshed, so the grid reflects the generator of
// the new reference.
void TFrmGerador::CbRefChange()
{
    CriaGerador();
    AtualizaGrade();
}
