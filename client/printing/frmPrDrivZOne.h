#pragma once

#include "ReportDialog.h"

// One driver settlement by its ID.
class frmPrDrivZOne : public OneSettlementReport
{
    Q_OBJECT
public:
    explicit frmPrDrivZOne(QWidget *parent = nullptr);
};
