#pragma once

#include "ReportDialog.h"

// The driver settlements of a department (or all) over a period.
class frmPrDrivZList : public DepaPeriodReport
{
    Q_OBJECT
public:
    explicit frmPrDrivZList(QWidget *parent = nullptr);
};
