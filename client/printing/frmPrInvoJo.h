#pragma once

#include "ReportDialog.h"

// The invoice journal over a period of invoice dates.
class frmPrInvoJo : public PeriodReport
{
    Q_OBJECT
public:
    explicit frmPrInvoJo(QWidget *parent = nullptr);
};
