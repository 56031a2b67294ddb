#include "frmNEUsers.h"

#include "core/RegisterRules.h"
#include "state/RegisterState.h"

#include "server/GenericCalls.h"
#include "state/GlobalState.h"

#include <QComboBox>
#include <QLineEdit>

frmNEUsers::frmNEUsers(QWidget *parent)
    : BoundEdit(QStringLiteral("frmNEUsers"), gEditUserKey, gSavedUserKey, parent)
{
    setCaptions(QStringLiteral("Ny bruker"), QStringLiteral("Endre bruker"));
    QLineEdit *userId = m_userId
        = addText(QStringLiteral("Bruker ID"), "txtUserID", 3, C_USERS::i_USERID, Text::Upper);
    QLineEdit *name = addPersonRows();
    addText(QStringLiteral("Passord"), "txtPassword", 10, C_USERS::i_PASSWORD, Text::Upper);
    // No level chosen (a stored level the list does not know) saves the lowest.
    QComboBox *level
        = addKeyList(QStringLiteral("Tilgang"), "cmbAccessLevel", C_USERS::i_ACCESSLEVEL);
    level->addItem(QStringLiteral("Ordremottaker"), 0);
    level->addItem(QStringLiteral("Utvidet"), 1);
    level->addItem(QStringLiteral("Administrator"), 2);
    level->setCurrentIndex(0);
    checkWith([this, userId, name] { return UserChecks(key(), userId->text(), name->text()); });
    layOut();
}

void frmNEUsers::save()
{
    BoundEdit::save();
    // Every request carries the user ID: a user who renames himself goes on under the new one,
    // which the server already knows for his login.
    // A refused save answers with a message and leaves the stored ID as it was.
    if (key() != 0 && key() == gUserNo && lastExchange() == Exchange::Answered
        && answerMessage().isEmpty())
        gUserID = m_userId->text().trimmed().toUpper();
}
