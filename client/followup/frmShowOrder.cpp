#include "frmShowOrder.h"

#include "core/NumberText.h"
#include "server/GenericCalls.h"
#include "state/FollowupState.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// The server composes receipts this many characters wide.
constexpr int kReceiptWidth = 40;

} // namespace

frmShowOrder::frmShowOrder(QWidget *parent)
    : RegisterDialog(u"frmShowOrder"_s, parent)
    , m_orderKey(gOrderKey)
{
    build();
}

void frmShowOrder::build()
{
    setWindowTitle(u"Bestilling"_s);
    auto *layout = new QVBoxLayout(this);

    // The receipt's columns (amounts at the right edge) line up only in a fixed-pitch font.
    m_lstList = makeFixedList("lstList");
    // A receipt to read, not rows to pick.
    m_lstList->setSelectionMode(QAbstractItemView::NoSelection);
    m_lstList->setMinimumSize(
        m_lstList->fontMetrics().horizontalAdvance(QString(kReceiptWidth, u'M')) + 60,
        m_lstList->fontMetrics().height() * 30);
    layout->addWidget(m_lstList, 1);
    m_lblDrivInfo = makeFixedLabel("lblDrivInfo", QString());
    layout->addWidget(m_lblDrivInfo);
    // Without an answer the window says so: an empty receipt without a driver would tell the
    // operator something false about the order.
    m_lblFailed = new QLabel(this);
    m_lblFailed->setObjectName(u"lblFailed"_s);
    m_lblFailed->setWordWrap(true);
    m_lblFailed->hide();
    layout->addWidget(m_lblFailed);

    // Looking is all there is to do here: Enter and Esc close the window as OK does.
    auto *cmdOK = makeButton("cmdOK", u"OK"_s);
    cmdOK->setDefault(true);
    setEscapeButton(cmdOK);
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    layout->addLayout(buttons);
    placeWindow();
}

void frmShowOrder::firstActivation()
{
    QStringList rows;
    int count = 0;
    const Exchange outcome
        = GetRows(u"PRINTORD"_s, rows, GeneralNumberText(m_orderKey) + u"\u00B9SHOW"_s, count);
    if (outcome != Exchange::Answered || !answerMessage().isEmpty()) {
        m_lblFailed->setText(u"Bestillingen kunne ikke hentes fra serveren."_s);
        m_lblFailed->show();
        return;
    }
    m_lstList->addItems(rows.mid(0, count));
    m_lblDrivInfo->setText(u"Sjåfør:   "_s + GetAnswerPair(u"DRIVERINFO"_s));
    m_lstList->setFocus();
}
