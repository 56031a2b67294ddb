/*
 * OK runs validate(), then the subclass's save() between BeginSave and EndSave. The window is
 * accepted only when neither half lost its answer, and the row's key is then copied into the
 * caller's saved key. The constructor zeroes the saved key, so a cancelled window leaves 0.
 */
#include "RegisterEdit.h"

#include "common/Messages.h"
#include "records/Record.h"

#include <QHBoxLayout>
#include <QPushButton>

RegisterEdit::RegisterEdit(const QString &objectName,
                           double editKey,
                           double &savedKey,
                           QWidget *parent)
    : RegisterDialog(objectName, parent)
    , m_key(editKey)
    , m_savedKey(savedKey)
{
    m_savedKey = 0;
}

QHBoxLayout *RegisterEdit::makeOkCancel()
{
    return RegisterDialog::makeOkCancel(QStringLiteral("OK (F12)"), [this] { cmdOK_Click(); });
}

void RegisterEdit::cmdOK_Click()
{
    if (!validate())
        return;
    // Reset before each attempt, so a stop left by an earlier OK that failed cannot block this
    // one.
    m_saveStopped = false;
    save();
    if (m_saveStopped)
        return;
    m_savedKey = m_key;
    accept();
}

bool RegisterEdit::fetchOrClose(Record &record)
{
    if (record.GetRecord(m_key) != Record::Fetch::Failed)
        return true;
    // done(), not reject(): the window's own Esc and cancel handling has no say here.
    done(QDialog::Rejected);
    return false;
}

bool BeginSave(Record &record, double key)
{
    if (key == 0) {
        record.ClearRecord();
        return true;
    }
    switch (record.GetRecord(key)) {
    case Record::Fetch::Fetched:
        return true;
    case Record::Fetch::NotFound:
        ShowMessage(QString::fromUtf16(kRowGoneMessage));
        return true;
    case Record::Fetch::Failed:
        break;
    }
    return false;
}

bool EndSave(Record &record, double &key)
{
    // Field 0 is read back only after an answer, so a new row takes the key the server assigned.
    // Cleanup runs either way.
    const bool answered = record.Update() == Exchange::Answered;
    if (answered)
        key = record.number(0);
    record.Cleanup();
    return answered;
}
