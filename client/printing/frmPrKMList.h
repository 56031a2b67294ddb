#pragma once

#include "ReportDialog.h"

// The kilometres one driver has driven over a period.
class frmPrKMList : public ReportDialog
{
    Q_OBJECT
public:
    explicit frmPrKMList(QWidget *parent = nullptr);

protected:
    QStringList arguments() const override;

private:
    QComboBox *m_cmbDriv = nullptr;
};
