#pragma once

#include "ReportDialog.h"

// The merchandise of one group or all, by name or by code.
class frmPrMerc : public ReportDialog
{
    Q_OBJECT
public:
    explicit frmPrMerc(QWidget *parent = nullptr);

protected:
    QStringList arguments() const override;

private:
    QComboBox *m_cmbSort = nullptr;
    QComboBox *m_cmbMGroup = nullptr;
};
