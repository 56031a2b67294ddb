#pragma once

#include "ReportDialog.h"

// The detailed VAT report of one department over a period.
class frmPrTaxRepDet : public TaxReport
{
    Q_OBJECT
public:
    explicit frmPrTaxRepDet(QWidget *parent = nullptr);
};
