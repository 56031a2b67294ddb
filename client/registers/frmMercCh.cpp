#include "frmMercCh.h"

#include "core/RegisterRules.h"
#include "state/RegisterState.h"

#include "dialogs/ListFilling.h"
#include "server/GenericCalls.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QVBoxLayout>

frmMercCh::frmMercCh(QWidget *parent)
    : RegisterDialog(QStringLiteral("frmMercCh"), parent)
    , m_mercKey(DlgMercKey)
    , m_choiceList(gMercChList)
{
    setWindowTitle(u"Varevalg " + QString::number(m_choiceList));

    m_lstList = makeFixedList("lstList");
    m_lstList->setSelectionMode(QAbstractItemView::MultiSelection);
    m_lstList->setMinimumSize(m_lstList->fontMetrics().horizontalAdvance(QString(32, u'M')), 320);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_lstList, 1);
    layout->addLayout(makeOkCancel(QStringLiteral("OK (F12)"), [this] { cmdOK_Click(); }));
    placeWindow();
}

void frmMercCh::firstActivation()
{
    const QString list = QString::number(m_choiceList);
    m_lstList->clear();
    // Without the assigned set and every choice the ticks would be wrong, and OK would save
    // them: the window closes instead.
    if (GetValue(u"MERCCH" + list + u"STR", WholeNumberText(m_mercKey)) != Exchange::Answered) {
        done(QDialog::Rejected);
        return;
    }
    const QString assigned = answerValue1();
    if (FillListBox(QStringLiteral("CHOICE"), *m_lstList, QString()) != Exchange::Answered) {
        done(QDialog::Rejected);
        return;
    }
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
    if (GetValue(u"MERCCH" + QString::number(m_choiceList) + u"SAVE", JoinFields(arguments))
        != Exchange::Answered)
        return;
    accept();
}
