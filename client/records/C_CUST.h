/*
 * Declares the customer record of table CUST through BRX_RECORD_CLASS. Each N entry becomes a pair
 * of double accessors and each T entry a pair of QString accessors; dates such as REGDATE and
 * LASTUSED, and flags such as NOCREDIT, are therefore text.
 */
#pragma once

#include "Record.h"

// A customer with delivery and invoice address, account terms and remarks.
#define C_CUST_FIELDS(N, T) \
    N(NUMKEY) \
    N(CUSTTYPE) \
    T(ID) \
    T(NAME) \
    T(SRCHNAME1) \
    T(SRCHNAME2) \
    T(FAX) \
    T(DEL_STREET) \
    T(DEL_HOUSENO) \
    T(DEL_ENTRANCE) \
    T(DEL_FLOOR) \
    T(DEL_POSTCODE) \
    T(DEL_CITY) \
    T(DEL_MAPREF) \
    T(DEL_REMARK1) \
    T(DEL_REMARK2) \
    T(DEL_REFPER) \
    T(DEL_REFTEL) \
    T(INVO_ADR1) \
    T(INVO_ADR2) \
    T(INVO_ADR3) \
    T(INVO_POSTCODE) \
    T(INVO_CITY) \
    T(ACCOUNT) \
    T(ACC_REF) \
    N(DEPAKEY) \
    N(DISCOUNT) \
    N(ONETIMEDISC) \
    N(CREDDAYS) \
    T(INTREMARK1) \
    T(INTREMARK2) \
    T(PASSWORD) \
    T(REGDATE) \
    N(REGEMPKEY) \
    T(REFPERSON) \
    T(REFTEL) \
    T(REFEMAIL) \
    T(NOCREDIT) \
    T(INVOCHG) \
    N(CREDITLIMIT) \
    T(COMPNUM) \
    N(INVOGROUP) \
    N(INVOTYPE) \
    T(REMARK1) \
    T(REMARK2) \
    T(REMARK3) \
    T(REMARK4) \
    T(REMARK5) \
    T(REFPERSON2) \
    T(REFTEL2) \
    N(COMSALEKEY) \
    T(ONOSSALEREP) \
    T(LASTCCNO) \
    T(EXTRA1) \
    T(LASTUSED)

// The enum Index follows the order of this list, with NUMKEY as 0, which Record reads through
// number(0). Inserting a field shifts every later index.
BRX_RECORD_CLASS(C_CUST, "CUST", C_CUST_FIELDS)
