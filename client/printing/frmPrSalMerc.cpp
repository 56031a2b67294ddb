/*
 * Sales per merchandise dialog R_SALMERC: department, group and seller lists, each offering All,
 * then a period. The arguments run department, group and seller keys, then the from and to dates.
 * Extra F12 shortcuts lead to the same OK button as the plain key.
 */
#include "frmPrSalMerc.h"

#include <QPushButton>
#include <QShortcut>

using namespace Qt::StringLiterals;

frmPrSalMerc::frmPrSalMerc(QWidget *parent)
    : ReportDialog(u"frmPrSalMerc"_s, u"Salg pr. vare"_s, u"R_SALMERC"_s, parent)
{
    m_cmbDepa = addList("cmbDepa", u"Avdeling"_s, u"DEPA"_s, ListStart::All);
    m_cmbMGroup = addList("cmbMGroup", u"Varegruppe"_s, u"MGROUP"_s, ListStart::All);
    m_cmbUser = addList("cmbUser", u"Selger"_s, u"USER"_s, ListStart::All);
    addPeriod();
    finish();
    // F12 alone is bound by finish(); here every combination of Shift, Ctrl and Alt with it.
    const Qt::KeyboardModifiers modifiers[]
        = {Qt::ShiftModifier, Qt::ControlModifier, Qt::AltModifier};
    // held runs from 1 to 7, and each bit picks a modifier: bit 0 Shift, bit 1 Ctrl, bit 2 Alt.
    // For example, 5 (binary 101) gives Shift+Alt. Value 0 is skipped because plain F12 is already
    // bound.
    for (int held = 1; held < 8; ++held) {
        Qt::KeyboardModifiers combination;
        for (int i = 0; i < 3; ++i) {
            if (held & (1 << i))
                combination |= modifiers[i];
        }
        auto *shortcut = new QShortcut(QKeySequence(combination | Qt::Key_F12), this);
        // Each shortcut is parented to the dialog, so it lives as long as the dialog does;
        // activating it clicks OK, taking the same path as the button.
        connect(shortcut, &QShortcut::activated, okButton(), &QPushButton::click);
    }
}

QStringList frmPrSalMerc::arguments() const
{
    return {keyOf(m_cmbDepa), keyOf(m_cmbMGroup), keyOf(m_cmbUser), dateOf(from()), dateOf(to())};
}
