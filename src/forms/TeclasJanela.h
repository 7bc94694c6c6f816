#pragma once
#include <QString>
#include <functional>
#include <vector>

#include "UiPort.h"

class QWidget;

// Keyboard conventions of the parameter windows and pickers.
namespace TeclasJanela {

// Runs `acao` when `tecla` (a Qt::Key, no modifiers) is pressed in `alvo`; the key goes no further.
void AoTeclar(QWidget* alvo, int tecla, std::function<void()> acao);

// The entry keys: in each control Enter and Down move the focus to the next
// control of the list, Up to the previous one.
void TeclasEntrada(const std::vector<QWidget*>& controles);

} // namespace TeclasJanela

// A message box of the parameter windows, worded and titled by the caller.
TModalResult Caixa(const QString& texto, const QString& titulo, TMsgDlgType tipo, unsigned botoes = mbOK,
                   unsigned padrao = 0);
