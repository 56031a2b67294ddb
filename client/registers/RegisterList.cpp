/*
 * build() lays out the optional search row, the column header over a fixed-pitch list, and the
 * button row, and wires each button and function key. New, Edit and Delete note which row to
 * reselect and pass the key through the Register's pointers to the edit window or the delete
 * callback. They then refill the list. refill() either lists the whole register or sends the
 * trimmed, upper-cased search text, and then reselects m_selectedKey.
 */
#include "RegisterList.h"

#include "core/RegisterRules.h"

#include "common/Messages.h"
#include "common/WindowUtils.h"
#include "dialogs/ListFilling.h"
#include "server/GenericCalls.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

RegisterList::RegisterList(Register reg, QWidget *parent)
    : RegisterDialog(QString::fromLatin1(reg.objectName), parent)
    , m_reg(std::move(reg))
{
    build();
}

void RegisterList::build()
{
    setWindowTitle(m_reg.caption);
    auto *layout = new QVBoxLayout(this);

    if (m_reg.search) {
        // 32767 is QLineEdit's default maximum length, so the search text is not cut.
        m_txtSrch = makeTextBox("txtSrch", 32767);
        m_cmdSrch = makeButton("cmdSrch", QStringLiteral("Søk"));
        // Disabled until txtSrch_Changed counts enough characters.
        m_cmdSrch->setEnabled(false);
        auto *search = new QHBoxLayout;
        search->addWidget(m_txtSrch, 1);
        search->addWidget(m_cmdSrch);
        layout->addLayout(search);
        connect(m_txtSrch, &QLineEdit::textChanged, this, &RegisterList::txtSrch_Changed);
        connect(m_cmdSrch, &QPushButton::clicked, this, &RegisterList::cmdSrch_Click);
        // Enter in the search field searches, while the button is enabled.
        connect(m_txtSrch, &QLineEdit::returnPressed, m_cmdSrch, &QPushButton::click);
    }

    layout->addWidget(makeFixedLabel("lblHeader", m_reg.header));
    m_lstList = makeFixedList("lstList");
    // The list is as wide as the header text in the list's font plus 40 pixels, so a full row
    // fits; it is at least 300 pixels tall.
    m_lstList->setMinimumSize(QFontMetrics(m_lstList->font()).horizontalAdvance(m_reg.header) + 40,
                              300);
    layout->addWidget(m_lstList, 1);
    if (m_reg.search && m_reg.search->disableOnListFocus)
        m_lstList->installEventFilter(this);

    auto *cmdNew = makeButton("cmdNew", QStringLiteral("Opprett (F2)"));
    auto *cmdEdit = makeButton("cmdEdit", QStringLiteral("Endre (F3)"));
    auto *cmdDelete = makeButton("cmdDelete", QStringLiteral("Slett (F4)"));
    m_cmdExit = makeButton("cmdExit", QStringLiteral("Avslutt"));
    m_buttons = new QHBoxLayout;
    m_buttons->addWidget(cmdNew);
    m_buttons->addWidget(cmdEdit);
    m_buttons->addWidget(cmdDelete);
    m_buttons->addStretch();
    m_buttons->addWidget(m_cmdExit);
    layout->addLayout(m_buttons);

    bindKey(Qt::Key_F2, cmdNew);
    bindKey(Qt::Key_F3, cmdEdit);
    bindKey(Qt::Key_F4, cmdDelete);
    connect(cmdNew, &QPushButton::clicked, this, &RegisterList::cmdNew_Click);
    connect(cmdEdit, &QPushButton::clicked, this, &RegisterList::cmdEdit_Click);
    connect(cmdDelete, &QPushButton::clicked, this, &RegisterList::cmdDelete_Click);
    connect(m_cmdExit, &QPushButton::clicked, this, &QDialog::accept);

    placeWindow();
}

std::function<void(double key)> RegisterList::deleteByCommand(const QString &command)
{
    return [command](double key) {
        GetValue(command, WholeNumberText(key));
    };
}

QPushButton *RegisterList::addButton(const char *name, const QString &caption, Qt::Key key)
{
    auto *button = makeButton(name, caption);
    // The index of cmdExit is the slot right after the stretch, so extra buttons sit beside Exit
    // in the order they were added.
    m_buttons->insertWidget(m_buttons->indexOf(m_cmdExit), button);
    bindKey(key, button);
    return button;
}

void RegisterList::firstActivation()
{
    // A searched register shows nothing until the user searches.
    if (m_reg.search)
        return;
    // With no row remembered, the first fill selects no particular row.
    m_selectedKey = 0;
    refill();
}

bool RegisterList::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_lstList && event->type() == QEvent::FocusIn)
        m_cmdSrch->setEnabled(false);
    return RegisterDialog::eventFilter(watched, event);
}

void RegisterList::txtSrch_Changed(const QString &text)
{
    // With minLength 3 and trimming, "  ab " counts 2 and keeps cmdSrch disabled; without trimming
    // it counts 5.
    const QString counted = m_reg.search->trimBeforeCounting ? text.trimmed() : text;
    m_cmdSrch->setEnabled(counted.size() >= m_reg.search->minLength);
}

void RegisterList::refill()
{
    m_lstList->clear();
    if (!m_reg.search) {
        FillListBox(m_reg.listCommand, *m_lstList, QString());
        SelectItemByKey(*m_lstList, m_selectedKey, true);
        return;
    }
    // Handles pending events, such as the repaint of the cleared list, before the server call.
    QCoreApplication::processEvents();
    const QString text = m_txtSrch->text();
    const Exchange outcome = FillListBox(m_reg.listCommand, *m_lstList, text.trimmed().toUpper());
    SelectItemByKey(*m_lstList, m_selectedKey, true);
    // Only an answered search finds nothing.
    if (outcome != Exchange::Answered)
        return;
    // The message is followed by the search text as typed, not trimmed or upper-cased.
    if (m_lstList->count() == 0)
        ShowMessage(m_reg.search->notFound + text);
    else
        m_lstList->setFocus();
}

bool RegisterList::selectedRow(double &key) const
{
    const QListWidgetItem *item = m_lstList->currentItem();
    // A current item alone is not enough: it must also be selected.
    if (!item || !item->isSelected())
        return false;
    // Each item carries its row key in Qt::UserRole.
    key = item->data(Qt::UserRole).toDouble();
    return true;
}

void RegisterList::cmdSrch_Click()
{
    refill();
}

void RegisterList::cmdNew_Click()
{
    double key = 0;
    // The row selected before New is kept, so it is reselected if the edit window saves nothing.
    m_selectedKey = selectedRow(key) ? key : 0;
    *m_reg.editKey = 0;
    m_reg.openEditWindow();
    // A non-zero saved key means the window saved a row; that row is then selected after the
    // refill.
    if (*m_reg.savedKey != 0)
        m_selectedKey = *m_reg.savedKey;
    refill();
}

void RegisterList::cmdEdit_Click()
{
    double key = 0;
    if (!selectedRow(key))
        return;
    m_selectedKey = key;
    *m_reg.editKey = key;
    m_reg.openEditWindow();
    // Edit reselects the edited row by its own key; the saved key is not read.
    refill();
}

void RegisterList::cmdDelete_Click()
{
    double key = 0;
    if (!selectedRow(key))
        return;
    // Nothing is deleted unless the user answers yes.
    if (!AskYesNo(m_reg.deleteQuestion, 2))
        return;
    m_selectedKey = key;
    m_reg.deleteRow(key);
    // Handles pending events before the list is fetched again.
    QCoreApplication::processEvents();
    refill();
}
