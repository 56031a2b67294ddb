#pragma once

#include "ReportDialog.h"

// The department settlements of a department (or all) over a period.
class frmPrDepaZList : public DepaPeriodReport
{
    Q_OBJECT
public:
    explicit frmPrDepaZList(QWidget *parent = nullptr);
};
