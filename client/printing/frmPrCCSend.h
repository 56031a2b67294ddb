#pragma once

#include "ReportDialog.h"

// The card payments to transfer over a period.
class frmPrCCSend : public PeriodReport
{
    Q_OBJECT
public:
    explicit frmPrCCSend(QWidget *parent = nullptr);
};
