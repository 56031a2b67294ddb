#include "frmDrivNum.h"

#include "common/Messages.h"
#include "core/NumberText.h"
#include "core/Numbers.h"
#include "server/GenericCalls.h"
#include "state/FollowupState.h"
#include "state/RegisterState.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

frmDrivNum::frmDrivNum(QWidget *parent)
    : RegisterDialog(u"frmDrivNum"_s, parent)
{
    build();
    // No driver is chosen until the operator confirms one.
    gSelDrivKey = 0;
    gSelDrivNum = 0;
    gSelDrivName.clear();
}

void frmDrivNum::build()
{
    setWindowTitle(u"Sjåfør"_s);
    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    m_txtEmpNum = makeTextBox("txtEmpNum", 10);
    form->addRow(u"Ansattnr"_s, m_txtEmpNum);
    layout->addLayout(form);

    // The driver types the number and presses Enter; Esc gives up.
    auto *cmdOK = makeButton("cmdOK", u"OK"_s);
    auto *cmdCancel = makeButton("cmdCancel", u"Avbryt"_s);
    cmdOK->setDefault(true);
    setEscapeButton(cmdCancel);
    connect(cmdOK, &QPushButton::clicked, this, &frmDrivNum::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    layout->addLayout(buttons);
    placeWindow();
    m_txtEmpNum->setFocus();
}

void frmDrivNum::cmdOK_Click()
{
    const double number = LeadingNumber(m_txtEmpNum->text().trimmed());
    if (number == 0) {
        ShowError(u"Fyll ut ansattnr !"_s);
        retype();
        return;
    }
    // Without an answer nothing is known about the number: the transport or the server's message
    // has told the operator, who may try again.
    if (GetValue(u"GETDRIVKEYNAME"_s, GeneralNumberText(number)) != Exchange::Answered
        || !answerMessage().isEmpty()) {
        retype();
        return;
    }
    const double key = LeadingNumber(answerValue1());
    const QString name = answerValue2();
    if (name.isEmpty() || key == 0) {
        ShowError(u"Ugyldig ansattnr !"_s);
        retype();
        return;
    }
    // The driver confirms that the number is his by his name.
    if (!AskYesNo(name)) {
        retype();
        return;
    }
    gSelDrivKey = key;
    gSelDrivNum = number;
    gSelDrivName = name;
    accept();
}

void frmDrivNum::retype()
{
    m_txtEmpNum->setFocus();
    m_txtEmpNum->selectAll();
}
