/*
 * Merchandise choice record of table CHOICE: a numeric key and a text name.
 */
#pragma once

#include "Record.h"

// A merchandise choice.
#define C_CHOICE_FIELDS(N, T) \
    N(NUMKEY) \
    T(NAME)

BRX_RECORD_CLASS(C_CHOICE, "CHOICE", C_CHOICE_FIELDS)
