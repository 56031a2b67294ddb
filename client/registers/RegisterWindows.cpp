#include "RegisterWindows.h"

#include "frmLiChoice.h"
#include "frmLiCust.h"
#include "frmLiDepa.h"
#include "frmLiDriv.h"
#include "frmLiMGroup.h"
#include "frmLiMerc.h"
#include "frmLiStreet.h"
#include "frmLiUser.h"
#include "frmNECust.h"
#include "frmSelStreet.h"
#include "frmXSelDepa.h"

#include "state/WindowRegistry.h"

void RegisterRegisterWindows()
{
    registerWindow(QStringLiteral("frmLiCust"), openModally<frmLiCust>);
    registerWindow(QStringLiteral("frmLiDriv"), openModally<frmLiDriv>);
    registerWindow(QStringLiteral("frmLiChoice"), openModally<frmLiChoice>);
    registerWindow(QStringLiteral("frmLiUser"), openModally<frmLiUser>);
    registerWindow(QStringLiteral("frmLiDepa"), openModally<frmLiDepa>);
    registerWindow(QStringLiteral("frmLiMGroup"), openModally<frmLiMGroup>);
    registerWindow(QStringLiteral("frmLiMerc"), openModally<frmLiMerc>);
    registerWindow(QStringLiteral("frmLiStreet"), openModally<frmLiStreet>);
    registerWindow(QStringLiteral("frmXSelDepa"), openModally<frmXSelDepa>);
    // Opened by order taking: a customer to edit or make (SelectedCustKey, CustSearchText; the
    // saved one in NewCustKey), a typed street to choose (gStreetSearchText; the choice in
    // gSelStreetName and the rest, its department in SelDepaKey).
    registerWindow(QStringLiteral("frmNECust"), openModally<frmNECust>);
    registerWindow(QStringLiteral("frmSelStreet"), openModally<frmSelStreet>);
}
