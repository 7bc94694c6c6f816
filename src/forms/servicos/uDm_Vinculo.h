#pragma once
#include "Intercept.FireDAC.h"

#include <QString>
#include <array>

class TCadCli;

// The suite's resource codes in use and the court's links they map to.
class TdmVinculo {
public:
    TdmVinculo(TFDConnection& conexao, TCadCli* cadCli);

    TFDQuery qryVinculoCod;
    TFDQuery qryVinculo;

    void iniciaFormVinculo();
    // The court's links of the exercise year.
    void iniciaFormVinculoLista();
    // Maps the current suite code to the current court link and saves it. A
    // link still to be broken down ("XXX") is refused with a message and false.
    // A save the database refuses raises, writes nothing and gives the code
    // its stored link back, so the next choice is saved on its own.
    bool gravaDados();
    // The save settings of qryVinculoCod: the row by its key, three columns written.
    void qryVinculoCodBeforeApplyUpdates();

private:
    TFDConnection& m_conexao;
    TCadCli* m_cadCli;
};

// The register of the court's links: its dataset and the automatic
// classification of their accounts.
class TCadVinculoDados {
public:
    TCadVinculoDados(TFDConnection& conexao, TCadCli* cadCli);

    TFDQuery qryCad;

    // The account columns and the prefix under which each is looked for.
    struct TConta {
        const char* coluna;
        const char* prefixo;
    };
    static const std::array<TConta, 5> Contas;

    void Abre();
    // A new link: the exercise year, created by the user.
    void NovoRegistro();
    // The first analytic account under each prefix whose function names the
    // link's group, subgroup and breakdown fills that column, for every link;
    // only empty columns unless `sobrescrever`. All links are saved in one
    // transaction; on failure nothing is written, the edits are dropped and
    // the error raised.
    void ClassificaContas(bool sobrescrever);
    // The account for one link and prefix, empty when none.
    QString ContaClassificada(const QString& prefixo, const QString& grupo, const QString& subgrupo,
                              const QString& desdobro);

private:
    TFDConnection& m_conexao;
    TCadCli* m_cadCli;
};
