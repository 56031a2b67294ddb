#pragma once

#include "RegisterDialog.h"

enum class Exchange;

// A window that picks one row of a list the server fills: OK (also F12, Enter and a double-click
// on a row) takes the selected row, Avbryt closes the window with nothing picked. The first row
// is selected once the list is filled, so that Enter picks it at once.
class RegisterPicker : public RegisterDialog
{
    Q_OBJECT
protected:
    // The list lstList, under the fixed-pitch heading lblHeader when one is given (the list as
    // wide as the heading), then OK and Avbryt. The window gives its list a height (and a width,
    // without a heading) and calls placeWindow().
    RegisterPicker(const QString &objectName,
                   const QString &caption,
                   const QString &header,
                   QWidget *parent);

    QListWidget *list() const { return m_lstList; }
    // Fills the list from the server; when rows came, selects the first and gives the list the
    // focus.
    Exchange fill(const QString &command, const QString &arguments);
    // OK with a row selected: the row's key. Without a selected row OK does nothing.
    virtual void pick(double key) = 0;

private:
    QListWidget *m_lstList = nullptr;
};
