#pragma once

#include "ReportDialog.h"

// One reminder by its invoice number. The window stays open after each reminder, with the
// number back at 0, so that reminders are printed one after another; only Avbryt closes it.
class frmPrOneRem : public ReportDialog
{
    Q_OBJECT
public:
    explicit frmPrOneRem(QWidget *parent = nullptr);

protected:
    QStringList arguments() const override;
    void reportShown() override;

private:
    NumberBox *m_tdbnInvoNum = nullptr;
};
