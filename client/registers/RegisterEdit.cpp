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

void BeginSave(Record &record, double key)
{
    if (key == 0) {
        record.ClearRecord();
        return;
    }
    record.GetRecord(key);
    if (record.number(0) == 0)
        ShowMessage(QString::fromUtf16(kRowGoneMessage));
}

double EndSave(Record &record)
{
    record.Update();
    const double key = record.number(0);
    record.Cleanup();
    return key;
}
