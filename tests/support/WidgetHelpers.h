#pragma once

#include "ScriptedSeams.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QListWidget>
#include <QScopeGuard>
#include <QTest>
#include <QWidget>

#include <functional>

// What window tests share to reach into the windows they drive.

// The control of this objectName in the window; a missing one is named in the test's output
// before the test trips over the null pointer.
template<class T>
T *child(const QWidget &window, const char *name)
{
    T *found = window.findChild<T *>(QString::fromLatin1(name));
    if (!found)
        qWarning("no child %s", name);
    return found;
}

// Presses the button of this objectName as a person does: a left mouse click on it, which takes
// the focus from the field being left first, so whatever leaving that field does runs too. A
// button a person could not click (missing, hidden, disabled, or behind another modal window) is
// named in the test's output and not pressed; use as QVERIFY(press(window, "cmdOK")).
[[nodiscard]] inline bool press(const QWidget &window, const char *name)
{
    auto *button = window.findChild<QAbstractButton *>(QString::fromLatin1(name));
    const QWidget *modal = QApplication::activeModalWidget();
    const char *problem = !button                              ? "is missing"
                          : !button->isVisible()               ? "is hidden"
                          : !button->isEnabled()               ? "is disabled"
                          : modal && modal != button->window() ? "is behind a modal window"
                                                               : nullptr;
    if (!problem && !button->isActiveWindow()) {
        button->activateWindow();
        if (!QTest::qWaitForWindowActive(button->window()))
            problem = "is in a window that never became active";
    }
    if (problem) {
        qWarning("button %s in %s %s", name, qPrintable(window.objectName()), problem);
        return false;
    }
    QTest::mouseClick(button, Qt::LeftButton);
    return true;
}

// Types over what the box holds, as a person does: in its window made active, the focus in the
// box, everything selected, then the characters as typed (none: Delete, for an empty box).
inline void typeOver(QWidget *box, const QString &text)
{
    QVERIFY(box);
    if (!box->isActiveWindow()) {
        box->window()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(box->window()));
    }
    box->setFocus();
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    if (text.isEmpty())
        QTest::keyClick(box, Qt::Key_Delete);
    else
        QTest::keyClicks(box, text);
}

// The texts of a list's rows.
inline QStringList rowTexts(const QListWidget *list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

// The key of the selected list row, or -1 when no row is selected.
inline double selectedKey(const QListWidget *list)
{
    const QListWidgetItem *item = list->currentItem();
    return item && item->isSelected() ? item->data(Qt::UserRole).toDouble() : -1;
}

// Acts in the modal window of this name once it is open and ready (its first fetch done, say):
// the action runs inside the window's own modal loop. A window the action leaves open (a failed
// check, a refusal) is cancelled afterwards, so that the test goes on either way.
inline void act(ScriptedModal &modal,
                const QString &window,
                std::function<bool(QDialog &)> ready,
                std::function<void(QDialog &)> action)
{
    modal.on(window, [ready, action](QDialog &dialog) {
        const auto cancel = qScopeGuard([&] {
            if (dialog.isVisible())
                dialog.reject();
        });
        QVERIFY2(QTest::qWaitFor([&] { return ready(dialog); }),
                 qPrintable(dialog.objectName() + QStringLiteral(" never became ready")));
        action(dialog);
    });
}
