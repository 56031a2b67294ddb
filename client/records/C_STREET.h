#pragma once

#include "Record.h"

// A stretch of house numbers of a street and the department that serves it.
#define C_STREET_FIELDS(N, T) \
    N(NUMKEY) \
    T(NAME) \
    N(FROMNO) \
    N(TONO) \
    T(POSTCODE) \
    T(CITY) \
    T(MAPREF) \
    N(DEPANUM) \
    N(KM)

BRX_RECORD_CLASS(C_STREET, "STREET", C_STREET_FIELDS)
