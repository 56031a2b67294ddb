#include "frmSetDepa.h"

#include "RegisterRules.h"

#include "common/Messages.h"
#include "server/GenericCalls.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

frmSetDepa::frmSetDepa(QWidget *parent)
    : RegisterDialog(QStringLiteral("frmSetDepa"), parent)
{
    build();
}

void frmSetDepa::build()
{
    setWindowTitle(QStringLiteral("Set Avdeling"));

    m_txtFrom = makeTextBox("txtFrom", 4);
    m_txtTo = makeTextBox("txtTo", 4);
    m_cmbDepa = makeComboBox("cmbDepa");
    auto *fields = new QFormLayout;
    fields->addRow(QStringLiteral("Fra og med Postnr"), m_txtFrom);
    fields->addRow(QStringLiteral("Til og med Postnr"), m_txtTo);
    fields->addRow(QStringLiteral("Avdeling"), m_cmbDepa);

    auto *cmdOK = makeButton("cmdOK", QStringLiteral("OK (F12)"));
    auto *cmdCancel = makeButton("cmdCancel", QStringLiteral("Avbryt"));
    bindKey(Qt::Key_F12, cmdOK);
    connect(cmdOK, &QPushButton::clicked, this, &frmSetDepa::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(buttons);
    placeWindow();
}

void frmSetDepa::firstActivation()
{
    // The first entry asks for a choice; the last, key 0, leaves the streets without one.
    m_cmbDepa->addItem(QStringLiteral("<Velg avdeling>"), 0);
    FillComboBox(QStringLiteral("DEPA"), *m_cmbDepa, QString());
    m_cmbDepa->addItem(QStringLiteral("<Ingen>"), 0);
    m_cmbDepa->setCurrentIndex(0);
}

void frmSetDepa::cmdOK_Click()
{
    const auto refused
        = DepaAreaRefusal(m_cmbDepa->currentIndex(), m_txtFrom->text(), m_txtTo->text());
    if (refused) {
        refuse(*refused);
        return;
    }
    if (!AskYesNo(QStringLiteral("Er du sikker ?"), 2))
        return;
    GetValue(QStringLiteral("SETSTREETDEPA"),
             JoinFields({WholeNumberText(m_cmbDepa->currentData().toDouble()),
                         m_txtFrom->text().trimmed(),
                         m_txtTo->text().trimmed()}));
    ShowMessage(QStringLiteral("FERDIG !"));
    accept();
}
