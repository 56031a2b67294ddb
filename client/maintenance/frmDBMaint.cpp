/*
 * Shows the database maintenance menu. The two buttons each open their deletion window modally
 * over this one, and Avslutt, also bound to Esc, closes the menu as accepted.
 */
#include "frmDBMaint.h"

#include "frmDelCanceled.h"
#include "frmDelOld.h"

#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

frmDBMaint::frmDBMaint(QWidget *parent)
    : RegisterDialog(u"frmDBMaint"_s, parent)
{
    setWindowTitle(u"Database vedlikehold"_s);
    auto *cmdDelCanceled = makeButton("cmdDelCanceled", u"Slett annulerte bestillinger"_s);
    auto *cmdDelOld = makeButton("cmdDelOld", u"Slett gamle bestillinger"_s);
    auto *cmdExit = makeButton("cmdExit", u"Avslutt"_s);
    connect(cmdDelCanceled, &QPushButton::clicked, this, [] { openModally<frmDelCanceled>(); });
    connect(cmdDelOld, &QPushButton::clicked, this, [] { openModally<frmDelOld>(); });
    connect(cmdExit, &QPushButton::clicked, this, &QDialog::accept);
    setEscapeButton(cmdExit);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(cmdDelCanceled);
    layout->addWidget(cmdDelOld);
    // The spacing sets the exit button apart from the two deletions.
    layout->addSpacing(12);
    layout->addWidget(cmdExit);
    placeWindow();
}
