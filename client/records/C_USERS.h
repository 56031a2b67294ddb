/*
 * Declares the user record of table USERS; besides NUMKEY, ACCESSLEVEL is its only number, and
 * every other field is text.
 */
#pragma once

#include "Record.h"

// A user of the system.
#define C_USERS_FIELDS(N, T) \
    N(NUMKEY) \
    T(USERID) \
    T(NAME) \
    T(ADR1) \
    T(ADR2) \
    T(ADR3) \
    T(HOMETEL) \
    T(MOBTEL) \
    T(PASSWORD) \
    T(SESSIONID) \
    T(INDAT) \
    T(INTIM) \
    T(OUTDAT) \
    T(OUTTIM) \
    T(LASTCONTVER) \
    T(LASTCONTDAT) \
    T(LASTCONTTIM) \
    N(ACCESSLEVEL)

BRX_RECORD_CLASS(C_USERS, "USERS", C_USERS_FIELDS)
