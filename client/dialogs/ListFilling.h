#pragma once

#include "server/ServerRequest.h"

#include <QString>
#include <QStringList>

class QComboBox;
class QListWidget;

// List controls filled from the server: a list (request kind 2) or a combo box list (kind 3), the
// command in <d>, the parameters in <e>. The controls are not cleared first; callers clear them
// for a fresh list. Each call returns how its exchange ended; one that was not answered adds
// nothing, and its empty result says nothing about the server's data. The calls that only get
// rows (GetRows, FillPaddedList) are in server/ListCalls.h.

// Adds every answer row of exactly two fields "key¹text": the text as a new item, the key's
// numeric value rounded to a 32-bit whole number as its data (Qt::UserRole); a key that is not a
// number gives 0. Rows of any other shape add nothing. The list is set to uniform item sizes:
// every row is one line of text.
Exchange FillListBox(const QString &command, QListWidget &list, const QString &parameters);
// The same for a combo box (the key is the item's data).
Exchange FillComboBox(const QString &command, QComboBox &box, const QString &parameters);

// The filling halves of FillListBox and FillComboBox, for rows at hand.
void AddRowsToList(QListWidget &list, const QStringList &rows);
void AddRowsToCombo(QComboBox &box, const QStringList &rows);
