/*
 * Sets the values of the state headers included below back to the values they are declared with,
 * one assignment per variable, grouped as those headers group them. Most take {}, which gives
 * zero, false or an empty text or list. The few that do not start at zero are written out with
 * their starting value.
 */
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
    gServerCaFile = {};
    gCallerIdHost = {};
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
    gOrderKey = {};
    // The overview filter is put back by its own function rather than by assignment here.
    ResetOvFilter();
    gSelDrivNum = {};
    gSelDrivName = {};
    OrderCustKey = {};
    OrderInitDone = {};
    RememberRef = {};
    NoCardNumOK = {};
    DefaultPickup = {};
    MinOrdAmt = {};
    CustType = {};
    ServerIgnoresSendID = {};
    AltDelAdr = {};
    GridEditOpen = {};
    LastGridKey = {};
    MGroupCache = {};
    // -1, not 0, because -1 means the merchandise groups have not been loaded yet, so the next
    // need reloads them from "MGROUP".
    MGroupCount = -1;
    DlgMercName = {};
    DlgSize = {};
    // 1, the first choice list, as declared; {} would give 0, which is not a list.
    DlgChoiceList = 1;
    DlgChosenText = {};
    CopyOrderKey = {};
    // Empties the optional, so the next order window loads no recovered order.
    RecoveredOrder.reset();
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
