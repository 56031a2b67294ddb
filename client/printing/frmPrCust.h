#pragma once

#include "ReportDialog.h"

// The customers: all, the companies or the private ones.
class frmPrCust : public ReportDialog
{
    Q_OBJECT
public:
    explicit frmPrCust(QWidget *parent = nullptr);

protected:
    QStringList arguments() const override;

private:
    QComboBox *m_cmbType = nullptr;
};
