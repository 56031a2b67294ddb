/*
 * Edits one department through BoundEdit. The constructor adds bound rows in form order and then
 * hands over a check. gDepaKey gives the row to edit, 0 for a new department, and SelDepaKey
 * receives the saved key.
 */
#include "frmNEDepa.h"

#include "core/RegisterRules.h"

#include "state/FollowupState.h"
#include "state/OrderState.h"

#include <QComboBox>

frmNEDepa::frmNEDepa(QWidget *parent)
    : BoundEdit(QStringLiteral("frmNEDepa"), gDepaKey, SelDepaKey, parent)
{
    setCaptions(QStringLiteral("Ny avdeling"), QStringLiteral("Endre avdeling"));
    // The number box (up to 999) and the name field are kept so the check at the end can read
    // them.
    NumberBox *number = addNumber(QStringLiteral("Nr"), "tdbnNumber", C_DEPA::i_NUMBER, 999);
    QLineEdit *name
        = addNameAndAddress({C_DEPA::i_ADR1, C_DEPA::i_ADR2, C_DEPA::i_ADR3, C_DEPA::i_ADR4});
    addText(QStringLiteral("Telefon"), "txtTel", 15, C_DEPA::i_TEL, Text::Upper);
    addText(QStringLiteral("Passord"), "txtPassword", 10, C_DEPA::i_PASSWORD, Text::Upper);
    // The Sentral, Printer and Bruk BR rows each carry a hint label. The hints say that Printer
    // matters only when Sentral is Ja, and BR only when it is Nei.
    form()->addRow(QStringLiteral("Sentral"),
                   withHint(boundYesNo("cmbSentral", C_DEPA::i_SENTRAL),
                            "lblSentralHint",
                            QStringLiteral("(Vanligvis Nei)")));
    // A printer share travels and is stored with "£" for every backslash.
    form()->addRow(QStringLiteral("Printer"),
                   withHint(boundText("txtPrinter", 100, C_DEPA::i_PRINTER, Text::Backslash),
                            "lblPrinterHint",
                            QStringLiteral("(Brukes bare når Sentral = Ja)")));
    form()->addRow(QStringLiteral("Bruk BR"),
                   withHint(boundYesNo("cmbUseBR", C_DEPA::i_USEBR),
                            "lblUseBRHint",
                            QStringLiteral("(Brukes bare når Sentral = Nei)")));
    addText(
        QStringLiteral("Annulering passord"), "txtCancelPW", 10, C_DEPA::i_CANCELPW, Text::Upper);
    addFlag(QStringLiteral("Kampanje priser"), "chkPromo", C_DEPA::i_PROMOACTIVE);
    // key() is read when the check runs, not when the window is built.
    checkWith([this, number, name] { return DepaChecks(key(), number->value(), name->text()); });
    layOut();
}
