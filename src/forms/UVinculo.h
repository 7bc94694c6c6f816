#pragma once
#include "UFormBase.h"

#include <memory>

class QTableView;
class TdmVinculo;

// Maps each suite resource code in use to a court resource link ("[F2]").
class TFrmVinculo : public TFormBase {
    Q_OBJECT
public:
    explicit TFrmVinculo(QWidget* parent = nullptr);
    ~TFrmVinculo() override;

    std::unique_ptr<TdmVinculo> dmVinculo;
    TModeloDataSet* modelo;
    QTableView* DBGrid1;

    void FormShow();
    // F2: the court link picker for the current code.
    void DBGrid1F2();

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool m_mostrada = false;
};
