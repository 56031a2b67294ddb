#pragma once

#include "ReportDialog.h"

// The sales per department over a period, for one department or all.
class frmPrSalDep : public ReportDialog
{
    Q_OBJECT
public:
    explicit frmPrSalDep(QWidget *parent = nullptr);

protected:
    QStringList arguments() const override;

private:
    QComboBox *m_cmbDepa = nullptr;
};
