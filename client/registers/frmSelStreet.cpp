#include "frmSelStreet.h"

#include "RegisterRules.h"
#include "RegisterState.h"

#include "common/Numbers.h"
#include "orders/OrderState.h"
#include "records/C_STREET.h"
#include "server/GenericCalls.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

frmSelStreet::frmSelStreet(QWidget *parent)
    : RegisterDialog(QStringLiteral("frmSelStreet"), parent)
    , m_searchText(gStreetSearchText)
{
    build();
}

void frmSelStreet::build()
{
    setWindowTitle(QStringLiteral("Velg gate"));

    const QString header = QStringLiteral(
        "Gatenavn                     Fra-nr  Til-nr  Postnr  Poststed           Avdeling");
    auto *lblHeader = makeFixedLabel("lblHeader", header);
    m_lstList = makeFixedList("lstList");
    m_lstList->setMinimumSize(m_lstList->fontMetrics().horizontalAdvance(header) + 40, 300);
    auto *cmdOK = makeButton("cmdOK", QStringLiteral("OK"));
    auto *cmdCancel = makeButton("cmdCancel", QStringLiteral("Avbryt"));
    // Picking is the one thing to do here: Enter and a double-click pick as OK does.
    cmdOK->setDefault(true);
    bindKey(Qt::Key_F12, cmdOK);
    connect(m_lstList, &QListWidget::itemDoubleClicked, cmdOK, &QPushButton::click);
    connect(cmdOK, &QPushButton::clicked, this, &frmSelStreet::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lblHeader);
    layout->addWidget(m_lstList, 1);
    layout->addLayout(buttons);
    placeWindow();
}

void frmSelStreet::firstActivation()
{
    gSelStreetName.clear();
    gSelStreetMapRef.clear();
    gSelStreetPostCode.clear();
    gSelStreetCity.clear();
    SelDepaKey = 0;
    m_lstList->clear();
    FillListBox(QStringLiteral("SRCHSTREET"), *m_lstList, m_searchText.trimmed().toUpper());
    if (m_lstList->count() > 0) {
        m_lstList->setCurrentRow(0);
        m_lstList->setFocus();
    }
}

void frmSelStreet::cmdOK_Click()
{
    const QListWidgetItem *item = m_lstList->currentItem();
    if (!item || !item->isSelected())
        return;
    C_STREET street;
    street.GetRecord(item->data(Qt::UserRole).toDouble());
    gSelStreetName = street.NAME();
    gSelStreetMapRef = street.MAPREF();
    gSelStreetPostCode = street.POSTCODE();
    gSelStreetCity = street.CITY();
    // The street knows its department by number; the address forms want its key.
    GetValue(QStringLiteral("GETDEPAKEY"), WholeNumberText(street.DEPANUM()));
    SelDepaKey = LeadingNumber(answerValue1());
    street.Cleanup();
    accept();
}
