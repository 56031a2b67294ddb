#pragma once

#include "ReportDialog.h"

// One department settlement by its number.
class frmPrDepaZOne : public OneSettlementReport
{
    Q_OBJECT
public:
    explicit frmPrDepaZOne(QWidget *parent = nullptr);
};
