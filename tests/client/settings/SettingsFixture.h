#pragma once

#include "../registers/RegisterFixture.h"

#include "controls/NumberBox.h"
#include "settings/SettingsDialog.h"
#include "settings/frmCnfComp.h"
#include "settings/frmCnfInvo.h"
#include "settings/frmCnfMisc.h"
#include "settings/frmCnfPrint.h"
#include "settings/frmCnfRem.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionButton>

#include <memory>

// What the settings window tests share: the windows' controls with their settings, made and
// read the way a person sees them.

enum class Kind { Text, Printer, Number, Flag, Hour };

struct SettingControl
{
    const char *control;
    const char *setting;
    Kind kind;
    const char16_t *label; // the row's label, or a check box's caption
    int max = 0;           // number boxes: the largest number
};

// Every window's controls, in the order their settings are read and written.
inline QList<SettingControl> controlsOf(const QString &window)
{
    if (window == u"frmCnfComp")
        return {{"txtAdr", "COMP_ADR", Kind::Text, u"Adresse"},
                {"txtPostAdr", "COMP_POSTADR", Kind::Text, u"Postadr"},
                {"txtTel", "COMP_TEL", Kind::Text, u"Telefon"},
                {"txtFax", "COMP_FAX", Kind::Text, u"Telefax"},
                {"txtBankAcc", "COMP_BANKACC", Kind::Text, u"Bankkonto"},
                {"txtCompReg", "COMP_REG", Kind::Text, u"Foretaksreg"}};
    if (window == u"frmCnfInvo")
        return {{"tdbnCredDays", "CRED_DAYS", Kind::Number, u"Standard kredittid", 999},
                {"tdbnInvoChg", "INVOCHG", Kind::Number, u"Fakturagebyr", 999},
                {"txtInfo1", "INVOINFO1", Kind::Text, u"Info tekst 1"},
                {"txtInfo2", "INVOINFO2", Kind::Text, u"Info tekst 2"},
                {"chkGiro", "INVO_GIRO", Kind::Flag, u"Giro"}};
    if (window == u"frmCnfRem")
        return {{"txtTitle", "REM_TITLE", Kind::Text, u"Overskrift"},
                {"txtBottom1", "REM_BOTTOM1", Kind::Text, u"Bunntekst"},
                {"txtBottom2", "REM_BOTTOM2", Kind::Text, u""},
                {"txtBottom3", "REM_BOTTOM3", Kind::Text, u""},
                {"txtBottom4", "REM_BOTTOM4", Kind::Text, u""},
                {"txtBottom5", "REM_BOTTOM5", Kind::Text, u""},
                {"chkGiro", "REM_GIRO", Kind::Flag, u"Giro"}};
    if (window == u"frmCnfPrint")
        return {
            {"txtPrinterCopy", "PRINTER_COPY", Kind::Printer, u"Printer for bestillingskopier"},
            {"txtPrinterZ", "PRINTER_Z", Kind::Printer, u"Printer for oppgjør"},
            {"tdbnNumLines", "NUMLINONRECEIPT", Kind::Number, u"Antall linjer på kvitering", 99}};
    if (window == u"frmCnfMisc")
        return {
            {"tdbnDrivChg", "DRIVCHG", Kind::Number, u"Kjøretillegg dag", 999},
            {"tdbnDrivChgNight", "DRIVCHGNIGHT", Kind::Number, u"Kjøretillegg natt", 999},
            {"tdbnDrivChgMorning", "DRIVCHGMORNING", Kind::Number, u"Kjøretillegg morgen", 999},
            {"chkHalfTaxDrivChg", "HTDRIVCHG", Kind::Flag, u"Lav MVA på kjøretillegg"},
            {"tdbnMinOrdAmt", "MINORDAMT", Kind::Number, u"Minimumsordre for levering", 999},
            {"chkRememberRef", "REMEMBERREF", Kind::Flag, u"Husk ref / tel fra forrige bestilling"},
            {"chkNoCardNumOK", "NOCARDNUMOK", Kind::Flag, u"Godta kort-betaling uten kortnr"},
            {"chkDefaultPickup",
             "DEFAULTPICKUP",
             Kind::Flag,
             u"Henting som standard bestillingstype"},
            {"cmbNightFrom", "NIGHTPRICEFROM", Kind::Hour, u"Nattpriser fra kl."},
            {"cmbMorningFrom", "MORNINGPRICEFROM", Kind::Hour, u"Morgenpriser fra kl."},
            {"cmbDayFrom", "DAYPRICEFROM", Kind::Hour, u"Dagpriser fra kl."}};
    return {};
}

inline const QStringList kSettingsWindows = {QStringLiteral("frmCnfComp"),
                                             QStringLiteral("frmCnfInvo"),
                                             QStringLiteral("frmCnfRem"),
                                             QStringLiteral("frmCnfPrint"),
                                             QStringLiteral("frmCnfMisc")};

// The two windows that read their settings while opening; the others on their first activation.
inline bool loadsWhileOpening(const QString &window)
{
    return window == u"frmCnfPrint" || window == u"frmCnfMisc";
}

inline std::unique_ptr<SettingsDialog> makeSettingsWindow(const QString &window)
{
    if (window == u"frmCnfComp")
        return std::make_unique<frmCnfComp>();
    if (window == u"frmCnfInvo")
        return std::make_unique<frmCnfInvo>();
    if (window == u"frmCnfRem")
        return std::make_unique<frmCnfRem>();
    if (window == u"frmCnfPrint")
        return std::make_unique<frmCnfPrint>();
    if (window == u"frmCnfMisc")
        return std::make_unique<frmCnfMisc>();
    return nullptr;
}

// The request that reads the setting, as the elements between <a> and the login state.
inline QByteArray readRequest(const SettingControl &c)
{
    const bool text = c.kind == Kind::Text || c.kind == Kind::Printer;
    return QByteArray("<c>5</c><d>") + (text ? "GETSYSSTR" : "GETSYSDBL") + "</d><e>" + c.setting
           + "</e>";
}

inline QList<QByteArray> readRequests(const QString &window)
{
    QList<QByteArray> out;
    for (const SettingControl &c : controlsOf(window))
        out << readRequest(c);
    return out;
}

// What a person sees in the control: a text box's text, a number box's value, "[x]" or "[ ]"
// for a check box, the chosen entry of an hour list or "(none)".
inline QString shownIn(const QWidget &window, const SettingControl &c)
{
    const QString name = QString::fromLatin1(c.control);
    switch (c.kind) {
    case Kind::Text:
    case Kind::Printer:
        return window.findChild<QLineEdit *>(name)->text();
    case Kind::Number:
        return QString::number(window.findChild<NumberBox *>(name)->value());
    case Kind::Flag:
        return window.findChild<QCheckBox *>(name)->isChecked() ? QStringLiteral("[x]")
                                                                : QStringLiteral("[ ]");
    case Kind::Hour: {
        const auto *box = window.findChild<QComboBox *>(name);
        return box->currentIndex() < 0 ? QStringLiteral("(none)") : box->currentText();
    }
    }
    return {};
}

// Every control of the window as it is shown, in the settings' order.
inline QStringList shownAll(const QWidget &window)
{
    QStringList out;
    for (const SettingControl &c : controlsOf(window.objectName()))
        out << shownIn(window, c);
    return out;
}

// What an empty server shows in each control of the window.
inline QStringList emptyShown(const QString &window)
{
    QStringList out;
    for (const SettingControl &c : controlsOf(window)) {
        switch (c.kind) {
        case Kind::Text:
        case Kind::Printer:
            out << QString();
            break;
        case Kind::Number:
            out << QStringLiteral("0");
            break;
        case Kind::Flag:
            out << QStringLiteral("[ ]");
            break;
        case Kind::Hour:
            out << QStringLiteral("00:00");
            break;
        }
    }
    return out;
}

// Changes the control as a person does: types over a text or number box, clicks a check box
// (any input ticks it if it is not, nothing leaves it), types the hour into an hour list. An
// empty input leaves the control alone.
inline void typeInto(QWidget &window, const SettingControl &c, const QString &input)
{
    if (input.isEmpty())
        return;
    QWidget *control = window.findChild<QWidget *>(QString::fromLatin1(c.control));
    QVERIFY(control);
    switch (c.kind) {
    case Kind::Text:
    case Kind::Printer: {
        auto *box = static_cast<QLineEdit *>(control);
        QTest::mouseClick(box, Qt::LeftButton);
        box->selectAll();
        QTest::keyClicks(box, input);
        break;
    }
    case Kind::Number: {
        QTest::mouseClick(control, Qt::LeftButton);
        static_cast<NumberBox *>(control)->selectAll();
        QTest::keyClicks(control, input);
        break;
    }
    case Kind::Flag: {
        // On the box itself: the row is wider than the caption, and a click beside it does
        // nothing.
        QStyleOptionButton option;
        option.initFrom(control);
        const QRect box
            = control->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, control);
        QTest::mouseClick(control, Qt::LeftButton, {}, box.center());
        break;
    }
    case Kind::Hour:
        control->setFocus();
        QTest::keyClicks(control, input);
        break;
    }
}
