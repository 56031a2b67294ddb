#pragma once

#include "DeleteOrdersDialog.h"

// Deletes the cancelled orders up to and including a date, the day before the server's date
// unless the person picks another.
class frmDelCanceled : public DeleteOrdersDialog
{
    Q_OBJECT
public:
    explicit frmDelCanceled(QWidget *parent = nullptr);

protected:
    void firstActivation() override;
    bool confirmed(const QString &shownDate) override;
};
