#include "frmXSelDepa.h"

#include "common/Messages.h"
#include "orders/OrderState.h"
#include "server/GenericCalls.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

frmXSelDepa::frmXSelDepa(QWidget *parent)
    : RegisterDialog(QStringLiteral("frmXSelDepa"), parent)
{
    build();
    SelDepaKey = 0;
}

void frmXSelDepa::build()
{
    setWindowTitle(QStringLiteral("Velg avdeling"));

    m_lstList = makeFixedList("lstList");
    m_lstList->setMinimumSize(m_lstList->fontMetrics().horizontalAdvance(QString(50, u'M')), 240);
    auto *cmdOK = makeButton("cmdOK", QStringLiteral("OK"));
    auto *cmdCancel = makeButton("cmdCancel", QStringLiteral("Avbryt"));
    // Picking is the one thing to do here: Enter and a double-click pick as OK does.
    cmdOK->setDefault(true);
    bindKey(Qt::Key_F12, cmdOK);
    connect(m_lstList, &QListWidget::itemDoubleClicked, cmdOK, &QPushButton::click);
    connect(cmdOK, &QPushButton::clicked, this, &frmXSelDepa::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_lstList, 1);
    layout->addLayout(buttons);
    placeWindow();
}

void frmXSelDepa::firstActivation()
{
    FillListBox(QStringLiteral("DEPA"), *m_lstList, QString());
    if (m_lstList->count() > 0) {
        m_lstList->setCurrentRow(0);
        m_lstList->setFocus();
        return;
    }
    ShowMessage(QStringLiteral("Ingen avdelinger funnet"));
    reject();
}

void frmXSelDepa::cmdOK_Click()
{
    const QListWidgetItem *item = m_lstList->currentItem();
    if (!item || !item->isSelected())
        return;
    SelDepaKey = item->data(Qt::UserRole).toDouble();
    accept();
}
