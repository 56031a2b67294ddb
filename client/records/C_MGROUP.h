/*
 * Merchandise group record of table MGROUP: a numeric key and a text name.
 */
#pragma once

#include "Record.h"

// A merchandise group.
#define C_MGROUP_FIELDS(N, T) \
    N(NUMKEY) \
    T(NAME)

BRX_RECORD_CLASS(C_MGROUP, "MGROUP", C_MGROUP_FIELDS)
