/*
 * Order line record of table ORDELIN; ORDEKEY and MERCKEY are numeric links, beside the text
 * fields MERCID, SIZE and NAME.
 */
#pragma once

#include "Record.h"

// One merchandise line of an order.
#define C_ORDELIN_FIELDS(N, T) \
    N(NUMKEY) \
    N(LINENO) \
    N(ORDEKEY) \
    N(MERCKEY) \
    T(MERCID) \
    T(SIZE) \
    T(NAME) \
    N(PRICE) \
    N(QTY) \
    N(DISCOUNT) \
    N(LINETOT) \
    T(HALFTAX) \
    N(MGROUPKEY)

BRX_RECORD_CLASS(C_ORDELIN, "ORDELIN", C_ORDELIN_FIELDS)
