#pragma once

#include "ServerRequest.h"

#include <QString>
#include <QStringList>

class QComboBox;
class QListWidget;

// Lists (request kind 2, for a combo box kind 3) and rows (kind 4): the command in <d>, the
// parameters in <e>. The controls are not cleared first; callers clear them for a fresh list.
// Each call returns how its exchange ended; one that was not answered adds nothing, and its
// empty result says nothing about the server's data.

// Adds every answer row of exactly two fields "key¹text": the text as a new item, the key's
// numeric value rounded to a 32-bit whole number as its data (Qt::UserRole); a key that is not a
// number gives 0. Rows of any other shape add nothing. The list is set to uniform item sizes:
// every row is one line of text.
Exchange FillListBox(const QString &command, QListWidget &list, const QString &parameters);
// The same for a combo box (the key is the item's data).
Exchange FillComboBox(const QString &command, QComboBox &box, const QString &parameters);

// count becomes the number of answer rows, whatever their shape. For row n (from 1) of exactly
// two fields, list[n - 1] becomes the first field cut or padded with blanks to 10 characters,
// then the second field; for other rows that entry stays as it was. The list grows when it is
// too short for the rows. Without an answer count is 0 and the list stays as it was.
Exchange
FillPaddedList(const QString &command, QStringList &list, const QString &parameters, int &count);

// rows becomes the answer rows in order, or, when there are none (or no answer), a single empty
// entry; count becomes the number of answer rows.
Exchange GetRows(const QString &command, QStringList &rows, const QString &parameters, int &count);

// The filling halves of FillListBox and FillComboBox, for rows at hand.
void AddRowsToList(QListWidget &list, const QStringList &rows);
void AddRowsToCombo(QComboBox &box, const QStringList &rows);
