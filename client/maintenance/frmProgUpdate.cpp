#include "frmProgUpdate.h"

#include "ProgUp.h"

#include "state/GlobalState.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

frmProgUpdate::frmProgUpdate(QWidget *parent)
    : RegisterDialog(u"frmProgUpdate"_s, parent)
{
    setWindowTitle(u"Programoppdatering"_s);
    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    m_txtUpdateIP = makeTextBox("txtUpdateIP", 255);
    m_txtUpdateIP->setMinimumWidth(
        m_txtUpdateIP->fontMetrics().horizontalAdvance(QString(30, u'M')));
    m_txtUpdateIP->setText(gFtpHost);
    form->addRow(u"Oppdateringsserver"_s, m_txtUpdateIP);
    layout->addLayout(form);
    layout->addLayout(makeOkCancel(u"OK (F12)"_s, [this] { cmdOK_Click(); }));
    setEscapeButton(findChild<QPushButton *>(u"cmdCancel"_s));
    placeWindow();
    m_txtUpdateIP->setFocus();
}

void frmProgUpdate::cmdOK_Click()
{
    // Where the update cannot start (no program file, another platform) the user has been told
    // why, and goes back to the menu.
    ProgUp(m_txtUpdateIP->text().trimmed(), UpdateStart::Manual);
    accept();
}
