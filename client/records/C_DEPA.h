/*
 * Declares the department record of table DEPA. NUMKEY and NUMBER are its only numeric fields;
 * everything else, including the password and the contact date and time, is text.
 */
#pragma once

#include "Record.h"

// A department (shop). PRINTER holds "£" for every backslash.
#define C_DEPA_FIELDS(N, T) \
    N(NUMKEY) \
    N(NUMBER) \
    T(NAME) \
    T(ADR1) \
    T(ADR2) \
    T(ADR3) \
    T(ADR4) \
    T(TEL) \
    T(SENTRAL) \
    T(PRINTER) \
    T(PASSWORD) \
    T(CHKCODE) \
    T(USEBR) \
    T(LASTCONTDAT) \
    T(LASTCONTTIM) \
    T(LASTCONTVER) \
    T(CANCELPW) \
    T(PROMOACTIVE)

BRX_RECORD_CLASS(C_DEPA, "DEPA", C_DEPA_FIELDS)
