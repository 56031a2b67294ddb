#pragma once

#include <QDate>
#include <QString>

// The date whose serial number is 0; it stands for a missing date.
inline const QDate kZeroDate{1899, 12, 30};

// "yyyymmdd" to a date: the zero date unless the text has 8 characters, 1 January 1900 when
// those do not make a real date.
QDate DateFromYmd(const QString &text);

// A date to "yyyymmdd"; an empty text for no date (a null QDate) and for the zero date.
QString DateToYmd(const QDate &value);

// "yyyymmdd" to "dd.mm.yyyy" without checking the characters; empty unless 8 characters long.
QString YmdToDisplay(const QString &text);
