#include "frmDrivBack.h"

#include "frmXDisc.h"

#include "common/WindowUtils.h"
#include "core/NumberText.h"
#include "dialogs/ListFilling.h"
#include "server/GenericCalls.h"
#include "state/FollowupState.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// The key of the selected row; 0 when no row is selected.
double selectedRowKey(const QListWidget &list)
{
    const QListWidgetItem *item = list.currentItem();
    return item && item->isSelected() ? item->data(Qt::UserRole).toDouble() : 0;
}

} // namespace

frmDrivBack::frmDrivBack(
    double depaKey, double drivKey, double drivNum, const QString &drivName, QWidget *parent)
    : RegisterDialog(u"frmDrivBack"_s, parent)
    , m_depaKey(depaKey)
    , m_drivKey(drivKey)
{
    build(drivNum, drivName);
}

void frmDrivBack::build(double drivNum, const QString &drivName)
{
    setWindowTitle(u"Leveringsoppgjør for: "_s + GeneralNumberText(drivNum) + u" - "_s + drivName);
    auto *layout = new QVBoxLayout(this);
    m_lblHead = makeFixedLabel(
        "lblHead",
        u"Best.nr  Adresse                             Dato   Tid    Betaling  Beløp   X-Rab"_s);
    layout->addWidget(m_lblHead);
    m_lstList = makeFixedList("lstList");
    m_lstList->setMinimumSize(
        m_lstList->fontMetrics().horizontalAdvance(m_lblHead->text() + u"MMMMMM"_s),
        m_lstList->fontMetrics().height() * 16);
    layout->addWidget(m_lstList, 1);
    m_lblFailed = new QLabel(this);
    m_lblFailed->setObjectName(u"lblFailed"_s);
    m_lblFailed->hide();
    layout->addWidget(m_lblFailed);

    auto *cmdXDiscount = makeButton("cmdXDiscount", u"X-rabatt (F4)"_s);
    bindKey(Qt::Key_F4, cmdXDiscount);
    connect(cmdXDiscount, &QPushButton::clicked, this, &frmDrivBack::cmdXDiscount_Click);
    QHBoxLayout *buttons = makeOkCancel(u"OK (F12)"_s, [this] { cmdOK_Click(); });
    buttons->insertWidget(0, cmdXDiscount);
    setEscapeButton(findChild<QPushButton *>(u"cmdCancel"_s));
    layout->addLayout(buttons);
    placeWindow();
}

void frmDrivBack::firstActivation()
{
    // Nothing to settle: nothing to do here. A list that did not come says nothing about that,
    // and the window stays to say so.
    if (refresh() && m_lstList->count() == 0) {
        reject();
        return;
    }
    m_lstList->setFocus();
}

bool frmDrivBack::refresh()
{
    m_lstList->clear();
    const QString parameters
        = GeneralNumberText(m_depaKey) + u'\u00B9' + GeneralNumberText(m_drivKey);
    const bool answered = FillListBox(u"DRIVEBACK"_s, *m_lstList, parameters) == Exchange::Answered
                          && answerMessage().isEmpty();
    if (!answered) {
        // A part of the list must never be settled as if it were all of it.
        m_lstList->clear();
        m_lblFailed->setText(u"Listen kunne ikke hentes fra serveren."_s);
    }
    m_lblFailed->setVisible(!answered);
    if (m_orderKey != 0)
        SelectItemByKey(*m_lstList, m_orderKey);
    return answered;
}

void frmDrivBack::cmdXDiscount_Click()
{
    const double key = selectedRowKey(*m_lstList);
    if (key == 0)
        return;
    m_orderKey = key;
    gOrderKey = key;
    openModally<frmXDisc>();
    refresh();
}

void frmDrivBack::cmdOK_Click()
{
    if (m_lstList->count() == 0)
        return;
    QStringList keys;
    for (int i = 0; i < m_lstList->count(); ++i)
        keys << GeneralNumberText(m_lstList->item(i)->data(Qt::UserRole).toDouble());
    const Exchange outcome = GetValue(u"DRIVEBACK"_s, keys.join(u'\u00B9'));
    if (outcome == Exchange::Answered && answerMessage().isEmpty()) {
        accept();
        return;
    }
    // The server refused (it said why, and the list shows what stands now), or nothing is known
    // of the settlement (the transport said so): the window stays for another try or Avbryt.
    if (outcome == Exchange::Answered)
        refresh();
}
