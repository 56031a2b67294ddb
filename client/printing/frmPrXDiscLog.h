#pragma once

#include "ReportDialog.h"

// The extra discounts given over a period.
class frmPrXDiscLog : public PeriodReport
{
    Q_OBJECT
public:
    explicit frmPrXDiscLog(QWidget *parent = nullptr);
};
