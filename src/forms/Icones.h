#pragma once
#include <QIcon>
#include <QPixmap>

// The program's pictures, drawn here so that they scale and need no files.
namespace Icones {
// Side-bar and banner pictures: "gerar", "log", "publicacao", "orgao", "unidade",
// "conta", "extra", "vinculo", "liquidacao", "config", "deducao", "passivo", "funcao", "sair";
// the command buttons "incluir", "alterar", "excluir", "localizar", "imprimir", dark for a light panel.
QIcon Botao(const QString& kind);
// Status pictures of the generator's status grid, by position of the legend:
// 0 indicative errors, 1 success, 2 no records, 3 impeditive errors.
QPixmap Status(int position, int size = 16);
} // namespace Icones
