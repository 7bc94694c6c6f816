#pragma once
#include "UFormBase.h"

#include <memory>

class QTableView;
class TdmReceitaDed;

// Relates each revenue deduction to the court's revenue code ("[F2]").
class TFrmReceitaDed : public TFormBase {
    Q_OBJECT
public:
    // `arquivoCodigos` empty: the court's code file in the suite's folder.
    explicit TFrmReceitaDed(QWidget* parent = nullptr, const QString& arquivoCodigos = {});
    ~TFrmReceitaDed() override;

    std::unique_ptr<TdmReceitaDed> dmReceitaDed;
    TModeloDataSet* modelo;
    QTableView* DBGrid1;

    void FormShow();
    void DBGrid1F2();

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool m_mostrada = false;
};
