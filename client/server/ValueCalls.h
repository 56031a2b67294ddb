#pragma once

#include "ServerRequest.h"

#include <QString>

// Single values and actions: request kind 5, the command in <d>, the parameters in <e>. Numbers
// in parameters are written in general form with "." as decimal mark (see NumberText.h).
// The calls that return nothing else return how their exchange ended; the calls that return a
// value give an empty text or 0 when the exchange was not answered, and lastExchange() tells
// whether it was: an empty value decides nothing unless the exchange was answered.

// After the exchange answerValue1() and answerValue2() hold the first and second "¹"-part of the
// answer's value; both are empty when the answer had none, or when there was no answer.
Exchange GetValue(const QString &command, const QString &parameters);

// The server's date (yyyymmdd) and time, 8 characters each; an answer of anything else shows
// "FEIL I: SrvGetDatStr" / "FEIL I: SrvGetTimStr" and gives an empty text; an exchange that was
// not answered gives an empty text without that message.
QString GetServerDate();
QString GetServerTime();

// One field of one row ("GETSTRFLD" / "GETDBLFLD", table¹field¹key). The number is the leading
// number of the value, 0 when there is none.
QString GetStrField(const QString &table, const QString &field, double key);
double GetDblField(const QString &table, const QString &field, double key);

// System settings ("GETSYSSTR", "GETSYSDBL", "PUTSYSSTR", "PUTSYSDBL"). An unknown name reads as
// an empty text or 0. PutSysDbl writes the value with "." as decimal mark whatever the locale.
QString GetSysStr(const QString &name);
double GetSysDbl(const QString &name);
Exchange PutSysStr(const QString &name, const QString &value);
Exchange PutSysDbl(const QString &name, double value);

// "DELETERECORD" with table¹key.
Exchange DeleteRecord(const QString &table, double key);
