#pragma once

#include "ReportDialog.h"

// The cancelled orders over a period.
class frmPrCanLog : public PeriodReport
{
    Q_OBJECT
public:
    explicit frmPrCanLog(QWidget *parent = nullptr);
};
