// A program that starts writing a file through TArquivoSeguro and stops in the
// middle, for a test to kill it there:
//   mirva_escritor_interrompido FILE semnome|oculto
// It writes a few megabytes (directly and through the writing thread), says
// "gravando" on its output and waits on its input; at the end of its input it
// gives the file up.
#include "Platform.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    if (argc != 3)
        return 2;
    Platform::SetUnnamedFilesForTests(std::strcmp(argv[2], "semnome") == 0);
    Platform::TArquivoSeguro arquivo(QString::fromLocal8Bit(argv[1]));
    if (!arquivo.Abre())
        return 3;
    const QByteArray bloco(1 << 20, 'x');
    for (int i = 0; i < 3; ++i)
        if (!arquivo.Grava(bloco) || !arquivo.GravaAoFundo(QByteArray(bloco), bloco.size()))
            return 4;
    std::fputs("gravando\n", stdout);
    std::fflush(stdout);
    char c;
    while (::read(0, &c, 1) > 0) {
    }
    return 0;
}
