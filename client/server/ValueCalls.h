#pragma once

#include <QString>

// Single values and actions: request kind 5, the command in <d>, the parameters in <e>. Numbers
// in parameters are written in general form with "." as decimal mark (see NumberText.h).

// After the exchange answerValue1() and answerValue2() hold the first and second "¹"-part of the
// answer's value; both are empty when the answer had none.
void GetValue(const QString &command, const QString &parameters);

// The server's date (yyyymmdd) and time, 8 characters each; anything else shows
// "FEIL I: SrvGetDatStr" / "FEIL I: SrvGetTimStr" and gives an empty text.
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
void PutSysStr(const QString &name, const QString &value);
void PutSysDbl(const QString &name, double value);

// "DELETERECORD" with table¹key.
void DeleteRecord(const QString &table, double key);
