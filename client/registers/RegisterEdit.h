#pragma once

#include "dialogs/RegisterDialog.h"

class QHBoxLayout;
class Record;

// Saving from an edit window. BeginSave fetches the row being edited, or clears the record for a
// new row (key 0); a row deleted meanwhile is said so, and the save creates it again. A fetch
// that brought no answer returns false: nothing may be saved then, so a failed fetch never
// turns into a new row (the transport has told the user). EndSave saves the assigned fields;
// once the server answered it returns true and key becomes the row's key (a new row's key from
// the server); without an answer it returns false and key stays as it was.
[[nodiscard]] bool BeginSave(Record &record, double key);
[[nodiscard]] bool EndSave(Record &record, double &key);

// The edit window of one register row: the row's key comes from the list's edit key (0 for a
// new row); OK (F12) checks the fields and saves the row, and leaves its key in the saved key,
// which stays 0 when the window is cancelled. A check, fetch or save that brought no answer
// leaves the window open with what was typed, and nothing saved.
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

    // BeginSave and EndSave for the row of this window; endSave takes the saved row's key. After
    // a beginSave without an answer, endSave saves nothing and OK leaves the window open.
    void beginSave(Record &record) { m_saveStopped = !BeginSave(record, m_key); }
    void endSave(Record &record) { m_saveStopped = m_saveStopped || !EndSave(record, m_key); }

    // The fetch of the row this window shows, for its first activation: false when there is
    // nothing to show. A fetch without an answer closes the window (the transport has told the
    // user), since blank fields must never pass for the row and be saved over it. A row that
    // does not exist is no failure: the fields stay as they are and a save creates it again.
    bool fetchOrClose(Record &record);

private:
    void cmdOK_Click();

    double m_key;
    double &m_savedKey;
    bool m_saveStopped = false;
};

// The message when the row being saved was deleted by someone else meanwhile.
inline constexpr auto kRowGoneMessage = u"Denne posten er slettet av en annen bruker i "
                                        u"mellomtiden. Den blir lagret som en ny post.";
