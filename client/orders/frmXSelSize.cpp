/*
 * Builds a two-row list of sizes under the merchandise's name and turns the operator's pick into
 * DlgSize. The constructor resets DlgSize to 0, so a cancelled window leaves it there, and only
 * cmdOK_Click writes 1 or 2 before accepting.
 */
#include "frmXSelSize.h"

#include "controls/ListBox.h"
#include "state/OrderState.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

frmXSelSize::frmXSelSize(QWidget *parent)
    : RegisterDialog(QStringLiteral("frmXSelSize"), parent)
{
    setWindowTitle(QStringLiteral("Velg størelse"));
    auto *layout = new QVBoxLayout(this);

    auto *lblMercName = new QLabel(DlgMercName, this);
    lblMercName->setObjectName(QStringLiteral("lblMercName"));
    layout->addWidget(lblMercName);

    m_lstSize = new ListBox(this);
    m_lstSize->setObjectName(QStringLiteral("lstSize"));
    m_lstSize->addItems({QStringLiteral("Stor"), QStringLiteral("Medium")});
    m_lstSize->setMinimumWidth(m_lstSize->fontMetrics().horizontalAdvance(QString(30, u'M')));
    // The height fits exactly the two rows: two row heights, the frame on both sides and a few
    // pixels of slack.
    m_lstSize->setFixedHeight(m_lstSize->sizeHintForRow(0) * 2 + 2 * m_lstSize->frameWidth() + 4);
    layout->addWidget(m_lstSize);

    layout->addLayout(makeOkCancel(QStringLiteral("OK"), [this] { cmdOK_Click(); }));
    // The size is the one question here: Enter and a double-click answer it as OK does, Esc
    // cancels.
    auto *cmdOK = findChild<QPushButton *>(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    setEscapeButton(findChild<QPushButton *>(QStringLiteral("cmdCancel")));
    connect(m_lstSize, &QListWidget::itemDoubleClicked, cmdOK, &QPushButton::click);

    // The large size is the usual answer, so Enter takes it at once.
    m_lstSize->setCurrentRow(0);
    m_lstSize->setFocus();
    placeWindow();
    // Set after the window is built, so the answer reads as cancelled until OK is clicked.
    DlgSize = 0;
}

void frmXSelSize::cmdOK_Click()
{
    const QListWidgetItem *item = m_lstSize->currentItem();
    // Only the first row, both current and selected, counts as large. Any other state gives
    // medium, and so does having no current item at all; for example, current row 1 gives 2.
    const bool large = item && item->isSelected() && m_lstSize->currentRow() == 0;
    DlgSize = large ? 1 : 2;
    accept();
}
