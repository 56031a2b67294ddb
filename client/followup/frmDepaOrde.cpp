/*
 * Builds the department-orders window: a heading label, a fixed-width list, a hidden failure label
 * and a row of buttons. Each of the six action buttons reaches DepaOrdeAction with its
 * DepaOrdeCode, by a click or by its function key. Constructing the window builds it and then
 * sends Load, and the first activation sends Activate. All the window's state lives in its public
 * controls, which the module reads and fills.
 */
#include "frmDepaOrde.h"

#include "DepaOrde.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

frmDepaOrde::frmDepaOrde(QWidget *parent)
    : RegisterDialog(u"frmDepaOrde"_s, parent)
{
    build();
    // build runs first, so every control the module touches exists when Load reaches it.
    DepaOrdeAction(*this, DepaOrdeCode::Load);
}

void frmDepaOrde::build()
{
    setWindowTitle(u"Avdeling: "_s);
    auto *layout = new QVBoxLayout(this);
    lblHead = makeFixedLabel("lblHead", QString());
    layout->addWidget(lblHead);
    lstList = makeFixedList("lstList");
    // Wide enough for 82 'M' characters and tall enough for 24 lines of the list's font.
    lstList->setMinimumSize(lstList->fontMetrics().horizontalAdvance(QString(82, u'M')),
                            lstList->fontMetrics().height() * 24);
    layout->addWidget(lstList, 1);
    lblFailed = new QLabel(this);
    lblFailed->setObjectName(u"lblFailed"_s);
    lblFailed->hide();
    layout->addWidget(lblFailed);

    cmdDriveout = makeButton("cmdDriveout", u"Utkjøring (F3)"_s);
    cmdDriveBack = makeButton("cmdDriveBack", u"Tilbake (F4)"_s);
    cmdEmpZ = makeButton("cmdEmpZ", u"Ansattoppgjør (F5)"_s);
    cmdDepaZ = makeButton("cmdDepaZ", u"Avdelingsoppgjør (F6)"_s);
    cmdPrint = makeButton("cmdPrint", u"Kopi (F7)"_s);
    cmdShow = makeButton("cmdShow", u"Vis (F8)"_s);
    cmdExit = makeButton("cmdExit", u"Avslutt"_s);
    const struct
    {
        QPushButton *button;
        Qt::Key key;
        int code;
    } actions[] = {
        {cmdDriveout, Qt::Key_F3, DepaOrdeCode::DriveOut},
        {cmdDriveBack, Qt::Key_F4, DepaOrdeCode::DriveBack},
        {cmdEmpZ, Qt::Key_F5, DepaOrdeCode::EmpZ},
        {cmdDepaZ, Qt::Key_F6, DepaOrdeCode::DepaZ},
        {cmdPrint, Qt::Key_F7, DepaOrdeCode::Print},
        {cmdShow, Qt::Key_F8, DepaOrdeCode::Show},
    };
    auto *buttons = new QHBoxLayout;
    // The code is copied into its own int so that each lambda keeps the code of its own button.
    for (const auto &action : actions) {
        const int code = action.code;
        connect(action.button, &QPushButton::clicked, this, [this, code] {
            DepaOrdeAction(*this, code);
        });
        // bindKey ties F3 to F8 to the same button, so a key and a click run the same action.
        bindKey(action.key, action.button);
        buttons->addWidget(action.button);
    }
    // The shop works in this window all evening: only Avslutt closes it, never a stray Esc.
    connect(cmdExit, &QPushButton::clicked, this, &QDialog::accept);
    // The stretch pushes Avslutt to the far right, apart from the action buttons.
    buttons->addStretch();
    buttons->addWidget(cmdExit);
    layout->addLayout(buttons);
    placeWindow();
}

void frmDepaOrde::firstActivation()
{
    DepaOrdeAction(*this, DepaOrdeCode::Activate);
}
