#pragma once
#include <QString>

// How an era splits its exercise into remittances. The 2025 and 2026 layouts
// send a file set every month ("00" budget, "01" to "12", year-end "13" and
// "14"); the older layouts every two months ("00", "01" to "06", year-end
// "07" and "08"). Everything the run needs from that choice is data here.
struct TPeriodicidade {
    int mesesPorPeriodo;       // 1 monthly, 2 bimonthly
    int primeiraRemessaFinal;  // first year-end code: 13 or 7
    int ultimoCodigo;          // last code: 14 or 8
    const char* prefixoPasta;  // "MES" or "BIM"

    static const TPeriodicidade& Mensal();
    static const TPeriodicidade& Bimestral();

    // Two digits from "00" to the last code.
    bool CodigoValido(const QString& codigo) const;
    bool RemessaFinal(const QString& codigo) const;
    // The code's sub-folder with its trailing separator: "ORC_INICIAL" for
    // "00", else the prefix, the code and the year (MES052026, BIM032023).
    QString Pasta(const QString& codigo, const QString& ano, QChar separador) const;
    // Kind texts of the status rows: the catalogue files and every later file.
    QString TipoArquivoCatalogo(const QString& codigo) const;
    QString TipoArquivoDemais(const QString& codigo) const;

    // The period of a code other than "00": first and last day (day/month/year)
    // and the first and closing months. A year-end remittance covers the year.
    struct TPeriodo {
        QString mesInicial;
        QString mesFinal;
        QString dtini;
        QString dtfim;
    };
    // False for "00" and for a code outside the table.
    bool Periodo(const QString& codigo, const QString& ano, TPeriodo& periodo) const;
};
