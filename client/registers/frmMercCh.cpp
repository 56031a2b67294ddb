#include "frmMercCh.h"

#include "RegisterRules.h"
#include "RegisterState.h"

#include "server/GenericCalls.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

frmMercCh::frmMercCh(QWidget *parent)
    : RegisterDialog(QStringLiteral("frmMercCh"), parent)
    , m_mercKey(DlgMercKey)
    , m_choiceList(gMercChList)
{
    build();
}

void frmMercCh::build()
{
    setWindowTitle(u"Varevalg " + QString::number(m_choiceList));

    m_lstList = makeFixedList("lstList");
    m_lstList->setSelectionMode(QAbstractItemView::MultiSelection);
    m_lstList->setMinimumSize(m_lstList->fontMetrics().horizontalAdvance(QString(32, u'M')), 320);
    auto *cmdOK = makeButton("cmdOK", QStringLiteral("OK (F12)"));
    auto *cmdCancel = makeButton("cmdCancel", QStringLiteral("Avbryt"));
    bindKey(Qt::Key_F12, cmdOK);
    connect(cmdOK, &QPushButton::clicked, this, &frmMercCh::cmdOK_Click);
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

void frmMercCh::firstActivation()
{
    const QString list = QString::number(m_choiceList);
    m_lstList->clear();
    GetValue(u"MERCCH" + list + u"STR", WholeNumberText(m_mercKey));
    const QString assigned = answerValue1();
    FillListBox(QStringLiteral("CHOICE"), *m_lstList, QString());
    for (int i = 0; i < m_lstList->count(); ++i) {
        QListWidgetItem *item = m_lstList->item(i);
        item->setSelected(InChoiceSet(assigned, item->data(Qt::UserRole).toDouble()));
    }
    // The cursor goes to the first entry without selecting it.
    if (m_lstList->count() > 0)
        m_lstList->setCurrentRow(0, QItemSelectionModel::NoUpdate);
}

void frmMercCh::cmdOK_Click()
{
    // The item's key, then every selected choice in list order; none clears the list.
    QStringList arguments{WholeNumberText(m_mercKey)};
    for (int i = 0; i < m_lstList->count(); ++i) {
        const QListWidgetItem *item = m_lstList->item(i);
        if (item->isSelected())
            arguments << WholeNumberText(item->data(Qt::UserRole).toDouble());
    }
    GetValue(u"MERCCH" + QString::number(m_choiceList) + u"SAVE", JoinFields(arguments));
    accept();
}
