#pragma once
#include "Intercept.FireDAC.h"

#include <QString>
#include <memory>

class TCadCli;
class TdmSLogFD;

// The data of the three classification windows (court identifier of the budget
// units, court type and classification of the bank accounts, court type of the
// extra-budget accounts) and of the picker that offers their fixed code lists.
// Every choice is saved at once, in one transaction on the window's connection,
// and audited only when the database accepted it.
class TdmUnidOrc {
public:
    // `conexao`: the session connection the windows work on; `cadCli`: the
    // client record whose partition the lists are restricted to (null: none).
    TdmUnidOrc(TFDConnection& conexao, TCadCli* cadCli);
    ~TdmUnidOrc();
    TdmUnidOrc(const TdmUnidOrc&) = delete;
    TdmUnidOrc& operator=(const TdmUnidOrc&) = delete;

    // Its own audit module (asked whether rows are written) and the user's name.
    void DataModuleCreate();
    void DataModuleDestroy();

    void iniciaFormUnidOrc();
    void iniciaFormConta();
    void iniciaExtra();
    // Fills CdsIdent with the code list of `_tag` and names the picker's title
    // and first column (TituloIdent, ColunaIdent).
    void iniciaFormIdent();
    // Writes the code of CdsIdent's current row into the current row of the
    // dataset `_tag` names and saves it with its audit row. A refusal of the
    // database raises; nothing is written and the row shows its stored value
    // again, so the next choice is saved on its own.
    void gravaDados();

    // The dataset that `_tag` writes to, and the column and audited table.
    TFDQuery& DadosDoTag();
    QString CampoDoTag() const;
    QString TabelaDoTag() const;

    TFDConnection& Conexao;
    TFDQuery qryUnidOrc;
    TFDQuery qryConta;
    TFDQuery qryExtra;
    TDataSet CdsIdent{QStringLiteral("CdsIdent")};

    std::unique_ptr<TdmSLogFD> vDMSLogFD;
    QString vVELD_Usuario;
    // 0 budget-unit identifier, 1 bank-account type, 2 bank-account
    // classification, 3 extra-budget type.
    int _tag = 0;
    QString TituloIdent;
    QString ColunaIdent;

private:
    void qryUnidOrcBeforePost(TDataSet& dados);
    QString Filtro(const QString& alias, const QString& conector) const;
    bool Particionado() const;

    TCadCli* m_cadCli;
};

