#include "StateReset.h"

#include "FollowupState.h"
#include "GlobalState.h"
#include "OrderState.h"
#include "RegisterState.h"

void ResetState()
{
    // Program settings and the login.
    gAppPath = {};
    gDevMode = {};
    gServerHost = {};
    gFtpHost = {};
    gLogEnabled = {};
    gCheckStreets = {};
    gSpecialCompany = {};
    gCompanyID = {};
    gUserID = {};
    gPassword = {};
    gCompanyIDAtStart = {};
    gUserIDAtStart = {};
    gLoggedIn = {};
    gUserName = {};
    gUserInfo = {};
    gUserNo = {};
    gLoginRef = {};
    gAccessLevel = {};
    // Hand-over values of order taking, follow-up and the registers.
    SearchPurpose = {};
    SelDepaKey = {};
    DlgMercGroupKey = {};
    DlgMGroupKey = {};
    gDepaKey = {};
    gEditDrivKey = {};
    gSelDrivKey = {};
    gEditChoiceKey = {};
    gSavedChoiceKey = {};
    gEditUserKey = {};
    gSavedUserKey = {};
    SelectedCustKey = {};
    NewCustKey = {};
    CustSearchText = {};
    DlgMercKey = {};
    DlgMercKeyChosen = {};
    gMercChList = 1;
    gEditStreetKey = {};
    gSavedStreetKey = {};
    gStreetSearchText = {};
    gSelStreetName = {};
    gSelStreetMapRef = {};
    gSelStreetPostCode = {};
    gSelStreetCity = {};
}
