#pragma once

#include "ReportDialog.h"

// The invoices from one number to another, both sent as they stand.
class frmPrInvoS : public ReportDialog
{
    Q_OBJECT
public:
    explicit frmPrInvoS(QWidget *parent = nullptr);

protected:
    QStringList arguments() const override;
};
