#pragma once
#include <QString>

// Trims as the suite's platform does: every character up to the blank (control
// characters included), at both ends.
QString TrimBrancos(const QString& s);
