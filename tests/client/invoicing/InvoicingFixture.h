#pragma once

#include "../registers/RegisterFixture.h"

#include "controls/DateBox.h"
#include "controls/NumberBox.h"

#include <QFormLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QScreen>

// What the invoicing window tests share, beside the register fixture's scripted server.

// The server's date (30 November 2026) differs from the local clock's (7 December 2026, the
// scripted clock), so that a test sees which of the two a window took.
inline const QByteArray kServerDate = "<3>20261130</3>";
inline const QByteArray kDateRequest = "<c>5</c><d>GETDBDATSTR</d>";
inline const QString kTransportFailed
    = QStringLiteral("Intern feil 1: Kontakt systemleverandøren !");

// The next exchange gets an error page: the transport tells the user, and nothing is answered.
inline void failNext(RegisterFixture &fx)
{
    fx.server.queueReply(TestServer::answer("<html><TITLE>Error</TITLE></html>"));
}

// Presses the key where the focus is, in the window made active first, as a person's window is
// (the offscreen platform does not bring it back after the transport window).
inline void pressKey(QWidget &window, Qt::Key key, Qt::KeyboardModifiers modifiers = {})
{
    QVERIFY(activate(window));
    QWidget *target = window.focusWidget() ? window.focusWidget() : &window;
    QTest::keyClick(target, key, modifiers);
}

// Does what a person does to press "how": a button by its name ("cmdOK") with the mouse, or a
// key with its modifiers as written in a key sequence ("F12", "Shift+F12", "Return", "Esc").
inline void pressAs(QWidget &window, const QString &how)
{
    if (how.startsWith(u"cmd")) {
        QVERIFY(press(window, qPrintable(how)));
        return;
    }
    const QKeySequence sequence = QKeySequence::fromString(how);
    QVERIFY2(sequence.count() == 1, qPrintable(how));
    pressKey(window, sequence[0].key(), sequence[0].keyboardModifiers());
}

// Centred on the screen, to a pixel or two of rounding.
inline bool isCentred(const QWidget &window)
{
    const QPoint off = window.frameGeometry().center() - window.screen()->geometry().center();
    return qAbs(off.x()) <= 2 && qAbs(off.y()) <= 2;
}

// The window's form as a person reads it: each caption and the named controls beside it
// ("Fakturanr: tdbnInvoNum cmdSrch cmdCancel1"); a hidden caption in parentheses.
inline QStringList formRows(const QWidget &window)
{
    QStringList rows;
    auto *form = window.findChild<QFormLayout *>();
    if (!form)
        return {QStringLiteral("no form")};
    for (int row = 0; row < form->rowCount(); ++row) {
        QString caption;
        if (QLayoutItem *item = form->itemAt(row, QFormLayout::LabelRole)) {
            auto *label = qobject_cast<QLabel *>(item->widget());
            caption = !label              ? QStringLiteral("?")
                      : label->isHidden() ? u'(' + label->text() + u')'
                                          : label->text();
        }
        QStringList names;
        if (QLayoutItem *item = form->itemAt(row, QFormLayout::FieldRole)) {
            if (item->widget())
                names << item->widget()->objectName();
            else if (QLayout *inner = item->layout())
                for (int i = 0; i < inner->count(); ++i)
                    if (QWidget *widget = inner->itemAt(i)->widget())
                        names << widget->objectName();
        }
        rows << caption + u": " + names.join(u' ');
    }
    return rows;
}

// Every named control of the window in the order it was made, as "name state [value]": state is
// hidden, off (disabled) or on; the value is a number box's number, a date box's date, a label's
// or button's text; a button that Enter presses ends with " Enter".
inline QStringList controls(const QWidget &window)
{
    QStringList out;
    for (QWidget *widget : window.findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        const QString name = widget->objectName();
        if (name.isEmpty() || name.startsWith(u"qt_"))
            continue;
        const QString state = widget->isHidden()     ? QStringLiteral("hidden")
                              : !widget->isEnabled() ? QStringLiteral("off")
                                                     : QStringLiteral("on");
        QString value;
        bool enter = false;
        if (auto *number = qobject_cast<NumberBox *>(widget)) {
            value = QString::number(number->value());
        } else if (auto *date = qobject_cast<DateBox *>(widget)) {
            value = date->value().toString(u"dd.MM.yyyy");
        } else if (auto *label = qobject_cast<QLabel *>(widget)) {
            value = label->text();
        } else if (auto *button = qobject_cast<QPushButton *>(widget)) {
            value = button->text();
            enter = button->isDefault();
        }
        out << name + u' ' + state + u" [" + value + u']'
                   + (enter ? QStringLiteral(" Enter") : QString());
    }
    return out;
}

// The formats, range and switches of every input box, in the order they were made:
// "tdbnInvoNum ####### ######0 0-9999999 spin off", "tdbdPayDate dd.mm.yyyy dd.mm.yyyy mode 1
// spin off".
inline QStringList boxSettings(const QWidget &window)
{
    QStringList out;
    for (QWidget *widget : window.findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        const auto spin = [](bool on) {
            return on ? QStringLiteral(" spin on") : QStringLiteral(" spin off");
        };
        if (auto *number = qobject_cast<NumberBox *>(widget))
            out << number->objectName() + u' ' + number->format() + u' ' + number->displayFormat()
                       + u' ' + QString::number(number->minValue()) + u'-'
                       + QString::number(number->maxValue(), 'f', 0) + spin(number->spin());
        else if (auto *date = qobject_cast<DateBox *>(widget))
            out << date->objectName() + u' ' + date->inputFormat() + u' ' + date->displayFormat()
                       + u" mode " + QString::number(date->validationMode()) + spin(date->spin());
    }
    return out;
}
