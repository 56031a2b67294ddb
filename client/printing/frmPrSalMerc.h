#pragma once

#include "ReportDialog.h"

// The sales per merchandise over a period, for a department, a merchandise group and a
// seller, each or all. F12 asks for it with Shift, Ctrl or Alt held as well.
class frmPrSalMerc : public ReportDialog
{
    Q_OBJECT
public:
    explicit frmPrSalMerc(QWidget *parent = nullptr);

protected:
    QStringList arguments() const override;

private:
    QComboBox *m_cmbDepa = nullptr;
    QComboBox *m_cmbMGroup = nullptr;
    QComboBox *m_cmbUser = nullptr;
};
