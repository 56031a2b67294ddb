#include "frmXSelMercCh.h"

#include "controls/ListBox.h"
#include "core/NumberText.h"
#include "dialogs/ListFilling.h"
#include "server/GenericCalls.h"
#include "state/OrderState.h"
#include "state/RegisterState.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

frmXSelMercCh::frmXSelMercCh(QWidget *parent)
    : RegisterDialog(QStringLiteral("frmXSelMercCh"), parent)
{
    setWindowTitle(QStringLiteral("Velg varevalg"));
    auto *layout = new QVBoxLayout(this);

    auto *lblMercName = new QLabel(DlgMercName, this);
    lblMercName->setObjectName(QStringLiteral("lblMercName"));
    layout->addWidget(lblMercName);

    m_lstChoice = new ListBox(this);
    m_lstChoice->setObjectName(QStringLiteral("lstChoice"));
    m_lstChoice->setMinimumSize(m_lstChoice->fontMetrics().horizontalAdvance(QString(30, u'M')),
                                200);
    layout->addWidget(m_lstChoice, 1);

    layout->addLayout(makeOkCancel(QStringLiteral("OK"), [this] { cmdOK_Click(); }));
    // Choosing is the one thing to do here: Enter and a double-click choose as OK does, Esc
    // cancels.
    auto *cmdOK = findChild<QPushButton *>(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    setEscapeButton(findChild<QPushButton *>(QStringLiteral("cmdCancel")));
    connect(m_lstChoice, &QListWidget::itemDoubleClicked, cmdOK, &QPushButton::click);

    placeWindow();
    DlgChosenText.clear();
}

void frmXSelMercCh::firstActivation()
{
    const QString command
        = DlgChoiceList == 2 ? QStringLiteral("MERCCH2") : QStringLiteral("MERCCH1");
    const Exchange outcome = FillListBox(command, *m_lstChoice, GeneralNumberText(DlgMercKey));
    // Without the list there is nothing to choose from; the transport or the server's message
    // has told the user why, and the window closes as cancelled.
    if (outcome != Exchange::Answered || !answerMessage().isEmpty()) {
        m_fetchFailed = true;
        reject();
        return;
    }
    if (m_lstChoice->count() > 0) {
        m_lstChoice->setCurrentRow(0);
        m_lstChoice->setFocus();
    }
}

void frmXSelMercCh::cmdOK_Click()
{
    const QListWidgetItem *item = m_lstChoice->currentItem();
    DlgChosenText = item && item->isSelected() ? item->text() : QString();
    accept();
}
