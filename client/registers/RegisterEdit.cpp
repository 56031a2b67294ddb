#include "RegisterEdit.h"

#include "RegisterRules.h"

#include "common/Messages.h"
#include "records/Record.h"
#include "server/GenericCalls.h"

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
    auto *cmdOK = makeButton("cmdOK", QStringLiteral("OK (F12)"));
    auto *cmdCancel = makeButton("cmdCancel", QStringLiteral("Avbryt"));
    bindKey(Qt::Key_F12, cmdOK);
    connect(cmdOK, &QPushButton::clicked, this, &RegisterEdit::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    auto *row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(cmdOK);
    row->addWidget(cmdCancel);
    return row;
}

void RegisterEdit::cmdOK_Click()
{
    if (!validate())
        return;
    save();
    m_savedKey = m_key;
    accept();
}

bool RegisterEdit::passes(const SaveChecks &checks)
{
    const auto refused = FirstRefusal(checks, [](const QString &command, const QString &arguments) {
        GetValue(command, arguments);
        return std::pair(answerValue1(), answerValue2());
    });
    if (refused)
        refuse(*refused);
    return !refused;
}

void RegisterEdit::beginSave(Record &record)
{
    if (m_key == 0) {
        record.ClearRecord();
        return;
    }
    record.GetRecord(m_key);
    if (record.number(0) == 0)
        ShowMessage(QString::fromUtf16(kRowGoneMessage));
}

void RegisterEdit::endSave(Record &record)
{
    record.Update();
    m_key = record.number(0);
    record.Cleanup();
}
