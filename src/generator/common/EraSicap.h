#pragma once
#include <QString>
#include <QStringList>

// The layout era of a remittance, by its exercise and its code (the window's
// reference position): "2026" from 2026 on, "2025", "2022" for 2022 to 2024,
// "2021" for 2021 from remittance "04" on, and "antigo" before that.
QString EraSicap(int exercicio, int referencia);

// The files of a layout era, in the era's own order: "antigo" (36), "2021",
// "2022" and "2025" (37), "2026" (41). Empty for an unknown era.
QStringList ArquivosSicap(const QString& era);
