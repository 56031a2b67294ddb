#include "frmUserStatus.h"

#include "common/WindowUtils.h"
#include "dialogs/ListFilling.h"
#include "server/GenericCalls.h"

#include <QFontDatabase>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

frmUserStatus::frmUserStatus(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmUserStatus"));
    setWindowTitle(QStringLiteral("Brukerstatus"));

    // The heading's blanks line up with the server's lines in the fixed-pitch list.
    const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    auto *heading = new QLabel(
        QStringLiteral("ID   Navn                            Versjon   Inn       Ut        Siste"),
        this);
    heading->setObjectName(QStringLiteral("lblHeading"));
    heading->setFont(fixed);
    heading->setIndent(style()->pixelMetric(QStyle::PM_DefaultFrameWidth)
                       + style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 1);
    m_lstList = new QListWidget(this);
    m_lstList->setObjectName(QStringLiteral("lstList"));
    m_lstList->setFont(fixed);
    auto *cmdExit = new QPushButton(QStringLiteral("Avslutt"), this);
    cmdExit->setObjectName(QStringLiteral("cmdExit"));

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addWidget(m_lstList);
    layout->addWidget(cmdExit, 0, Qt::AlignRight);
    connect(cmdExit, &QPushButton::clicked, this, &QDialog::accept);

    resize(QFontMetrics(fixed).horizontalAdvance(QString(80, u'M')), 360);
    CenterForm(*this);
}

void frmUserStatus::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (m_activated)
        return;
    m_activated = true;
    // Fetch once the window is on screen, so the user sees it while the server answers.
    QTimer::singleShot(0, this, &frmUserStatus::firstActivation);
}

void frmUserStatus::firstActivation()
{
    m_lstList->clear();
    // An empty list would say that nobody is logged in; without an answer the window closes.
    if (FillListBox(QStringLiteral("USERSTATUS"), *m_lstList, QString()) != Exchange::Answered) {
        done(QDialog::Rejected);
        return;
    }
    m_lstList->setCurrentRow(-1);
    m_lstList->clearSelection();
}
