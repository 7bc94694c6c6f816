#pragma once
#include "Intercept.FireDAC.h"
#include "Intercept.Tclientdataset.h"

#include <QString>

#include <stdexcept>

class TCadCli;

// A code file that cannot be used; the message names the file and what is
// wrong with it.
class EArquivoCodigos : public std::runtime_error {
public:
    explicit EArquivoCodigos(const QString& message) : std::runtime_error(message.toStdString()) {}
};

// Revenue deductions and the court's revenue codes they are reported under.
// The codes come from the suite's file MIRVA_RECEITAS_2013.XML.
class TdmReceitaDed {
public:
    // `arquivoCodigos` empty: the file in the suite's table-definitions folder.
    TdmReceitaDed(TFDConnection& conexao, TCadCli* cadCli, QString arquivoCodigos = {});

    TFDQuery CdsRec;
    TClientDataSet CdsLista;
    TClientDataSet cdsListaRec;

    const QString& ArquivoCodigos() const { return m_arquivo; }

    // Opens the deductions, then the analytic codes that check the stored ones
    // (a missing or unreadable file raises EArquivoCodigos after the
    // deductions are open).
    void iniciaFormRec();
    // The codes offered by the picker: those beginning "917".
    void iniciaFormRecLista();
    // True (refused, with its message) when the current code is synthetic.
    bool confereLista();
    // Whether `codigo`, by its digits, is an analytic code of the file.
    bool CodigoValido(const QString& codigo) const;
    // Relates the current deduction to the current code and saves it. Every
    // deduction row with the same revenue and reference codes takes it. A save
    // the database refuses raises, writes nothing and leaves the change in the
    // cache, not saved.
    void gravaDados();

private:
    void carregaCodigos(TClientDataSet& lista, bool soAnaliticos);

    TFDConnection& m_conexao;
    TCadCli* m_cadCli;
    QString m_arquivo;
};
