/*
 * Declares the order record of table ORDERS through BRX_RECORD_CLASS. N entries read and write
 * doubles and T entries read and write QStrings. Dates and times such as ORDDATE, ORDTIME and
 * DEL_DATE are therefore text, while amounts, keys and the status fields are numbers.
 */
#pragma once

#include "Record.h"

// One order: customer, delivery address, amounts, payment and how far it has come.
#define C_ORDERS_FIELDS(N, T) \
    N(NUMKEY) \
    N(INVOKEY) \
    N(NUMBER) \
    T(PREORDER) \
    T(PREDAT) \
    T(PRETIM) \
    T(ORDDATE) \
    T(ORDTIME) \
    T(DRIVTIME) \
    T(DELTIME) \
    N(USERKEY) \
    T(USERID) \
    N(DRIVKEY) \
    N(DRIVNO) \
    N(CUSTKEY) \
    T(NEWDELADR) \
    T(CUSTID) \
    T(DEL_CUSTNAME) \
    T(DEL_NAME) \
    T(DEL_STREET) \
    T(DEL_HOUSENO) \
    T(DEL_ENTRANCE) \
    T(DEL_FLOOR) \
    T(DEL_POSTCODE) \
    T(DEL_CITY) \
    T(DEL_MAPREF) \
    T(DEL_REFPER) \
    T(DEL_REFTEL) \
    T(DEL_REMARK1) \
    T(DEL_REMARK2) \
    T(DEL_DATE) \
    T(ACC_DATE) \
    N(DEPAKEY) \
    N(TAXPER_F) \
    N(TAXPER_H) \
    N(MERCAMT_F) \
    N(MERCAMT_H) \
    T(ADDORDER) \
    T(TAKEOUT) \
    N(DRIVCHG) \
    T(DRIVCHG_HT) \
    N(DISCPER) \
    N(DISCAMT) \
    N(ROUNDAMT) \
    N(TOTAMT) \
    N(NETAMT_F) \
    N(NETAMT_H) \
    T(LINEDISC) \
    N(PAYTYPE) \
    T(CCNO) \
    T(CCEXP) \
    T(CCAUT) \
    N(CCEXPORT) \
    N(XDISCOUNT) \
    N(XCUPON) \
    N(NETAFTXDISC_F) \
    N(NETAFTXDISC_H) \
    T(ORD_REMARK1) \
    T(ORD_REMARK2) \
    N(SRV_STATUS) \
    N(ORD_STATUS) \
    T(CANCELED) \
    N(ZDRIV) \
    N(ZDEPA) \
    T(SENDT2PD) \
    T(DEPACANCELED) \
    N(RUNNO)

// The enum Index follows the order of this list, with NUMKEY as 0, the key that GetRecord and
// Update read through number(0). Adding a field anywhere but the end shifts every later index.
BRX_RECORD_CLASS(C_ORDERS, "ORDERS", C_ORDERS_FIELDS)
