#pragma once

#include "Record.h"

// A merchandise with its prices for the large size and, in the SMALL fields, the medium size.
#define C_MERC_FIELDS(N, T) \
    N(NUMKEY) \
    T(ID) \
    T(NAME) \
    N(PRICE) \
    N(PRICESMALL) \
    T(HALFTAX) \
    T(DISCOUNT) \
    N(MGROUPKEY) \
    T(HASMERCCH1) \
    T(HASMERCCH2) \
    T(ACTIVE) \
    N(PROMOPRICE) \
    N(PROMOPRICESMALL) \
    N(NIGHTPRICE) \
    N(NIGHTPRICESMALL) \
    N(TOPRICE) \
    N(TOPRICESMALL) \
    N(MORNINGPRICE) \
    N(MORNINGPRICESMALL)

BRX_RECORD_CLASS(C_MERC, "MERC", C_MERC_FIELDS)
