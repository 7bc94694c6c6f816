#pragma once
#include "JanelaLocaliza.h"

class TdmEntidadeCODLO;

// Picks the default budget unit of an entity among the units of its budget lines.
class TFrmLocOrgaoUnidade : public TJanelaLocaliza {
    Q_OBJECT
public:
    TFrmLocOrgaoUnidade(TdmEntidadeCODLO& dm, QWidget* parent = nullptr);
    ~TFrmLocOrgaoUnidade() override;

    TdmEntidadeCODLO& dmEntidade;
    TModeloDataSet* modelo;
    void FormShow() override;

protected:

private:
};
