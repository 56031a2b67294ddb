/*
 * Builds a list picker from RegisterDialog's shared controls and fills it from the server. OK
 * reads the key stored on the current row and hands it to pick(). fill() selects the first row, so
 * Enter picks it straight away.
 */
#include "RegisterPicker.h"

#include "dialogs/ListFilling.h"
#include "server/GenericCalls.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

RegisterPicker::RegisterPicker(const QString &objectName,
                               const QString &caption,
                               const QString &header,
                               QWidget *parent)
    : RegisterDialog(objectName, parent)
{
    setWindowTitle(caption);
    auto *layout = new QVBoxLayout(this);
    m_lstList = makeFixedList("lstList");
    if (!header.isEmpty()) {
        layout->addWidget(makeFixedLabel("lblHeader", header));
        // The list is kept at least as wide as the heading plus 40 pixels, so the columns under it
        // are not cut; a heading 300 pixels wide gives a minimum of 340.
        m_lstList->setMinimumWidth(m_lstList->fontMetrics().horizontalAdvance(header) + 40);
    }
    layout->addWidget(m_lstList, 1);
    layout->addLayout(makeOkCancel(QStringLiteral("OK"), [this] {
        const QListWidgetItem *item = m_lstList->currentItem();
        // A current row that is not selected counts as no pick, so OK then does nothing.
        if (item && item->isSelected())
            pick(item->data(Qt::UserRole).toDouble());
    }));
    // Picking is the one thing to do here: Enter and a double-click pick as OK does.
    auto *cmdOK = findChild<QPushButton *>(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    // The double-click goes through cmdOK's click, so it runs the same check and pick.
    connect(m_lstList, &QListWidget::itemDoubleClicked, cmdOK, &QPushButton::click);
}

Exchange RegisterPicker::fill(const QString &command, const QString &arguments)
{
    const Exchange outcome = FillListBox(command, *m_lstList, arguments);
    if (m_lstList->count() > 0) {
        m_lstList->setCurrentRow(0);
        m_lstList->setFocus();
    }
    return outcome;
}
