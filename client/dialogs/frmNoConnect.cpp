/*
 * Builds the notice shown between failed connect attempts. It has three fixed labels and an Avbryt
 * button that appears only after repeated failures. reject() passes to QDialog only after giveUp()
 * has set m_givingUp, so cmdEnd is the one way to close it rejected. showEvent() centres it on its
 * screen each time it is shown.
 */
#include "frmNoConnect.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

frmNoConnect::frmNoConnect(int failedConnects, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmNoConnect"));
    setWindowTitle(QStringLiteral("FEIL"));

    auto *layout = new QVBoxLayout(this);
    auto *lblProblem = new QLabel(QStringLiteral("Problem med tilkobling"), this);
    lblProblem->setObjectName(QStringLiteral("lblProblem"));
    QFont bold = lblProblem->font();
    bold.setBold(true);
    lblProblem->setFont(bold);
    layout->addWidget(lblProblem);
    auto *lblRetry = new QLabel(QStringLiteral("Programmet vil automatisk forsøke på nytt"), this);
    lblRetry->setObjectName(QStringLiteral("lblRetry"));
    layout->addWidget(lblRetry);
    auto *lblCheck = new QLabel(QStringLiteral("Dersom denne meldingen kommer flere ganger må du "
                                               "kontrollere din internet forbindelse"),
                                this);
    lblCheck->setObjectName(QStringLiteral("lblCheck"));
    lblCheck->setWordWrap(true);
    layout->addWidget(lblCheck);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    m_cmdEnd = new QPushButton(QStringLiteral("Avbryt"), this);
    m_cmdEnd->setObjectName(QStringLiteral("cmdEnd"));
    // Without auto-default, Enter in the window does not press Avbryt and give up by accident.
    m_cmdEnd->setAutoDefault(false);
    buttons->addWidget(m_cmdEnd);
    layout->addLayout(buttons);
    connect(m_cmdEnd, &QPushButton::clicked, this, &frmNoConnect::giveUp);

    // The first two failures pass by themselves; from the third on the user may give up.
    m_cmdEnd->setVisible(failedConnects >= 3);
    setMinimumWidth(360);
}

void frmNoConnect::reject()
{
    // Without the flag, Escape and the close box do nothing, and the window stays open until the
    // caller accepts it.
    if (m_givingUp)
        QDialog::reject();
}

void frmNoConnect::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Falls back to the primary screen when the window has none. A 1920x1080 screen at the origin
    // and a 360x120 window give (780, 480).
    if (QScreen *screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        move(area.x() + (area.width() - width()) / 2, area.y() + (area.height() - height()) / 2);
    }
}

void frmNoConnect::giveUp()
{
    // The flag must be set before reject(), which otherwise ignores the call.
    m_givingUp = true;
    reject();
}
