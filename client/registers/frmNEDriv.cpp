/*
 * Edits one driver: a number up to 9999, the person rows and an active flag. The key, number and
 * name are checked with DrivChecks.
 */
#include "frmNEDriv.h"

#include "core/RegisterRules.h"
#include "state/RegisterState.h"

#include <QCheckBox>
#include <QLineEdit>

frmNEDriv::frmNEDriv(QWidget *parent)
    : BoundEdit(QStringLiteral("frmNEDriv"), gEditDrivKey, gSelDrivKey, parent)
{
    setCaptions(QStringLiteral("Ny sjåfør"), QStringLiteral("Endre sjåfør"));
    NumberBox *number = addNumber(QStringLiteral("Nr"), "tdbnNumber", C_DRIV::i_NUMBER, 9999);
    QLineEdit *name = addPersonRows();
    // Starts ticked only for a new driver, whose key is 0.
    addFlag(QStringLiteral("Aktiv"), "chkActive", C_DRIV::i_ACTIVE)->setChecked(key() == 0);
    checkWith([this, number, name] { return DrivChecks(key(), number->value(), name->text()); });
    layOut();
}
