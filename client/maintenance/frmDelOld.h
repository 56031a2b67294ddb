#pragma once

#include "DeleteOrdersDialog.h"

// Deletes all orders up to and including a date, which starts at 1 January 2000; the person is
// asked twice.
class frmDelOld : public DeleteOrdersDialog
{
    Q_OBJECT
public:
    explicit frmDelOld(QWidget *parent = nullptr);

protected:
    bool confirmed(const QString &shownDate) override;
};
