#pragma once

#include "RegisterDialog.h"

class QHBoxLayout;
class Record;

// Saving from an edit window. BeginSave fetches the row being edited, or clears the record for a
// new row (key 0); a row deleted meanwhile is said so, and the save creates it again. EndSave
// saves the assigned fields and returns the row's key (a new row's key from the server).
void BeginSave(Record &record, double key);
double EndSave(Record &record);

// The edit window of one register row: the row's key comes from the list's edit key (0 for a
// new row); OK (F12) checks the fields and saves the row, and leaves its key in the saved key,
// which stays 0 when the window is cancelled.
class RegisterEdit : public RegisterDialog
{
    Q_OBJECT
protected:
    RegisterEdit(const QString &objectName, double editKey, double &savedKey, QWidget *parent);

    double key() const { return m_key; }

    // cmdOK "OK (F12)" and cmdCancel "Avbryt", out of the tab order, for the window's bottom.
    QHBoxLayout *makeOkCancel();

    // Shows the first refusal and puts the focus on its field; true when the fields may be saved.
    virtual bool validate() = 0;
    // Assigns the fields to the record between beginSave() and endSave().
    virtual void save() = 0;

    // BeginSave and EndSave for the row of this window; endSave takes the saved row's key.
    void beginSave(Record &record) { BeginSave(record, m_key); }
    void endSave(Record &record) { m_key = EndSave(record); }

private:
    void cmdOK_Click();

    double m_key;
    double &m_savedKey;
};

// The message when the row being saved was deleted by someone else meanwhile.
inline constexpr auto kRowGoneMessage = u"Denne posten er slettet av en annen bruker i "
                                        u"mellomtiden. Den blir lagret som en ny post.";
