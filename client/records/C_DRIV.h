/*
 * Driver record of table DRIV; only NUMKEY and NUMBER are numbers.
 */
#pragma once

#include "Record.h"

// A driver.
#define C_DRIV_FIELDS(N, T) \
    N(NUMKEY) \
    N(NUMBER) \
    T(NAME) \
    T(ADR1) \
    T(ADR2) \
    T(ADR3) \
    T(HOMETEL) \
    T(MOBTEL) \
    T(ACTIVE)

BRX_RECORD_CLASS(C_DRIV, "DRIV", C_DRIV_FIELDS)
