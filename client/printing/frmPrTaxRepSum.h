#pragma once

#include "ReportDialog.h"

// The VAT summary of one department over a period.
class frmPrTaxRepSum : public TaxReport
{
    Q_OBJECT
public:
    explicit frmPrTaxRepSum(QWidget *parent = nullptr);
};
