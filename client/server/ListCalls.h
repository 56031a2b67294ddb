#pragma once

#include "ServerRequest.h"

#include <QString>
#include <QStringList>

// Rows from the server (request kind 2 for a list, 4 for rows): the command in <d>, the
// parameters in <e>. Each call returns how its exchange ended; without an answer the result says
// nothing about the server's data. The calls that fill list controls are in dialogs/ListFilling.h.

// count becomes the number of answer rows, whatever their shape. For row n (from 1) of exactly
// two fields, list[n - 1] becomes the first field cut or padded with blanks to 10 characters,
// then the second field; for other rows that entry stays as it was. The list grows when it is
// too short for the rows. Without an answer count is 0 and the list stays as it was.
Exchange
FillPaddedList(const QString &command, QStringList &list, const QString &parameters, int &count);

// rows becomes the answer rows in order, or, when there are none (or no answer), a single empty
// entry; count becomes the number of answer rows.
Exchange GetRows(const QString &command, QStringList &rows, const QString &parameters, int &count);
