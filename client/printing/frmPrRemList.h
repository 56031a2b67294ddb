#pragma once

#include "ReportDialog.h"

// The reminder list: the unpaid invoices due up to and including a date.
class frmPrRemList : public ReportDialog
{
    Q_OBJECT
public:
    explicit frmPrRemList(QWidget *parent = nullptr);

protected:
    QStringList arguments() const override;

private:
    DateBox *m_tdbdDat = nullptr;
};
