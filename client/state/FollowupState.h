#pragma once

#include <QString>

// The department whose orders the department-orders window shows.
inline double gDepaKey = 0;

// The order a child window works on: the order display, the driver change, the extra discount.
inline double gOrderKey = 0;

// The driver chosen in the driver-number window, besides its key in gSelDrivKey (RegisterState.h):
// the employee number typed and the driver's name; 0 and empty when none was chosen.
inline double gSelDrivNum = 0;
inline QString gSelDrivName;

// The order overview's filter, shared by the overview and its filter window for the whole run.
// Dates are "yyyymmdd"; a key of 0 and an empty text mean "all".
inline QString gOvFromDate;
inline QString gOvToDate;
inline double gOvDepaKey = 0;
inline QString gOvCustID;
inline QString gOvOrderNum;
inline double gOvDrivKey = 0;
inline double gOvUserKey = 0;
// "P" pick-up orders only, "D" deliveries only, "B" both; empty until the filter window has been
// confirmed once.
inline QString gOvPicDel;
// The order last acted on in the overview, selected again after each refresh.
inline double gOvSelKey = 0;

// Clears the overview's filter, as the program starts with it.
inline void ResetOvFilter()
{
    gOvFromDate.clear();
    gOvToDate.clear();
    gOvDepaKey = 0;
    gOvCustID.clear();
    gOvOrderNum.clear();
    gOvDrivKey = 0;
    gOvUserKey = 0;
    gOvPicDel.clear();
    gOvSelKey = 0;
}
