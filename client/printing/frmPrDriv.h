#pragma once

#include "ReportDialog.h"

// The drivers, by number or by name.
class frmPrDriv : public ReportDialog
{
    Q_OBJECT
public:
    explicit frmPrDriv(QWidget *parent = nullptr);

protected:
    QStringList arguments() const override;

private:
    QComboBox *m_cmbSort = nullptr;
};
