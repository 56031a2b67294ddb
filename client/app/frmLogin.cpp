/*
 * Shows the login dialog. build creates and lays out the widgets and wires the buttons, and load
 * then fills them from the global state and clears gLoggedIn. OK copies the fields into the
 * globals and runs the login exchange, closing the dialog only when a usable answer came. Whether
 * the login was accepted stays in gLoggedIn for the caller to read. Cancel rejects and ends the
 * program.
 */
#include "frmLogin.h"

#include "ServerLogin.h"

#include "state/GlobalState.h"
#include "state/WindowRegistry.h"

#include "common/Ending.h"
#include "common/WindowUtils.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The version label starts the manual program update on a double-click.
class VersionLabel : public QLabel
{
public:
    using QLabel::QLabel;

protected:
    void mouseDoubleClickEvent(QMouseEvent *event) override
    {
        // The double-click is consumed here; if no "ProgUp" window is registered, nothing opens.
        event->accept();
        openWindow(QStringLiteral("ProgUp"));
    }
};

} // namespace

frmLogin::frmLogin(QWidget *parent)
    : QDialog(parent)
{
    build();
    load();
}

void frmLogin::build()
{
    setObjectName(QStringLiteral("frmLogin"));
    setWindowTitle(QStringLiteral("BRX"));

    m_lblAppName = new QLabel(this);
    m_lblAppName->setObjectName(QStringLiteral("lblAppName"));
    QFont big = m_lblAppName->font();
    // Twice the label's default point size, and bold.
    big.setPointSize(big.pointSize() * 2);
    big.setBold(true);
    m_lblAppName->setFont(big);
    m_lblVersion = new VersionLabel(this);
    m_lblVersion->setObjectName(QStringLiteral("lblVersion"));
    m_lblServer = new QLabel(this);
    m_lblServer->setObjectName(QStringLiteral("lblServer"));

    m_txtCompID = new QLineEdit(this);
    m_txtCompID->setObjectName(QStringLiteral("txtCompID"));
    m_txtUserID = new QLineEdit(this);
    m_txtUserID->setObjectName(QStringLiteral("txtUserID"));
    m_txtPW = new QLineEdit(this);
    m_txtPW->setObjectName(QStringLiteral("txtPW"));
    m_txtPW->setEchoMode(QLineEdit::Password);

    m_cmdOK = new QPushButton(QStringLiteral("OK"), this);
    m_cmdOK->setObjectName(QStringLiteral("cmdOK"));
    // As the default button, OK is pressed by Enter from any input field.
    m_cmdOK->setDefault(true);
    m_cmdCancel = new QPushButton(QStringLiteral("Avbryt"), this);
    m_cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    // Tab moves between the input fields only.
    m_cmdOK->setFocusPolicy(Qt::ClickFocus);
    m_cmdCancel->setFocusPolicy(Qt::ClickFocus);

    auto *fields = new QFormLayout;
    fields->addRow(QStringLiteral("Firma ID"), m_txtCompID);
    fields->addRow(QStringLiteral("Bruker ID"), m_txtUserID);
    fields->addRow(QStringLiteral("Passord"), m_txtPW);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_cmdOK);
    buttons->addWidget(m_cmdCancel);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_lblAppName, 0, Qt::AlignHCenter);
    layout->addWidget(m_lblVersion, 0, Qt::AlignHCenter);
    layout->addLayout(fields);
    layout->addWidget(m_lblServer);
    layout->addLayout(buttons);

    connect(m_cmdOK, &QPushButton::clicked, this, &frmLogin::cmdOK_Click);
    connect(m_cmdCancel, &QPushButton::clicked, this, &frmLogin::cmdCancel_Click);
}

void frmLogin::load()
{
    adjustSize();
    CenterForm(*this);
    m_lblAppName->setText(QStringLiteral("BRX"));
    m_lblVersion->setText(QStringLiteral("Versjon ") + QString::fromLatin1(kProgramVersion));
    // The server host is shown only in developer mode; otherwise the line stays empty.
    m_lblServer->setText(gDevMode ? QStringLiteral("Server: ") + gServerHost : QString());
    m_txtCompID->setText(gCompanyID);
    m_txtUserID->setText(gUserID);
    // Cleared at every opening, so a dialog closed without an accepted answer (by the title bar,
    // say) reads as not logged in to RunLogin.
    gLoggedIn = false;
    // Start where the user has something to type.
    if (gCompanyID.isEmpty())
        m_txtCompID->setFocus();
    else if (gUserID.isEmpty())
        m_txtUserID->setFocus();
    else
        m_txtPW->setFocus();
}

void frmLogin::cmdOK_Click()
{
    gCompanyID = m_txtCompID->text().trimmed();
    // Only the user ID is upper-cased: " ola " becomes "OLA", while company ID and password are
    // just trimmed. The values land in the globals before the exchange, so they stay there even
    // when it fails.
    gUserID = m_txtUserID->text().trimmed().toUpper();
    gPassword = m_txtPW->text().trimmed();
    // When ServerLogin returns false the dialog stays open for another try. When it returns true
    // the dialog closes even if the login was rejected, and gLoggedIn then tells RunLogin which
    // case it was.
    if (ServerLogin())
        accept();
}

void frmLogin::cmdCancel_Click()
{
    // The dialog is closed first, then the program is ended.
    reject();
    EndProgram();
}
