#pragma once

#include "ReportDialog.h"

// The drivers' statistics over a period.
class frmPrDrivStat : public PeriodReport
{
    Q_OBJECT
public:
    explicit frmPrDrivStat(QWidget *parent = nullptr);
};
