/*
 * Builds the reminders window: heading, five footer lines, giro flag and a note.
 */
#include "frmCnfRem.h"

using namespace Qt::StringLiterals;

frmCnfRem::frmCnfRem(QWidget *parent)
    : SettingsDialog(u"frmCnfRem"_s, u"Purring"_s, Load::OnFirstActivation, OkKey::PlainF12, parent)
{
    addText(u"Overskrift"_s, "txtTitle", u"REM_TITLE"_s);
    // Five footer lines under one label.
    for (int line = 1; line <= 5; ++line) {
        // Gives the names txtBottom1 to txtBottom5 and the settings REM_BOTTOM1 to REM_BOTTOM5.
        const QByteArray name = "txtBottom" + QByteArray::number(line);
        addText(line == 1 ? u"Bunntekst"_s : QString(),
                name.constData(),
                u"REM_BOTTOM"_s + QString::number(line));
    }
    addFlag(u"Giro"_s, "chkGiro", u"REM_GIRO"_s);
    // The note goes under the form rows, above the buttons that finish adds.
    addNote("lblInfo", u"Dersom feltene er tomme brukes standardtekster"_s);
    finish();
}
