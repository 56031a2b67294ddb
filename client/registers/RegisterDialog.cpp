/*
 * Every factory parents its control to the dialog and sets its object name, which refuse() later
 * uses to find the field to focus. showEvent queues firstActivation once through a zero-delay
 * timer, so a subclass's fetch runs after the window is shown. firstActivationDone() turns true
 * only once that call returns. passes() hands FirstRefusal a server round trip and turns its first
 * refusal into a message and a focus change.
 */
#include "RegisterDialog.h"

#include "RegisterRules.h"

#include "common/Messages.h"
#include "common/WindowUtils.h"
#include "controls/NumberBox.h"
#include "server/GenericCalls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QShortcut>
#include <QStyle>
#include <QTimer>

QString TrimmedText(const QLineEdit *box)
{
    return box->text().trimmed();
}

QString UpperText(const QLineEdit *box)
{
    return box->text().trimmed().toUpper();
}

RegisterDialog::RegisterDialog(const QString &objectName, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(objectName);
}

void RegisterDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Hiding and showing the window again must not fetch again.
    if (m_activationStarted)
        return;
    // Set before the timer fires, so a second show within the same event-loop pass cannot queue a
    // second activation.
    m_activationStarted = true;
    // A zero-delay single shot runs on the next event-loop pass; with this as its context, it is
    // dropped if the dialog is destroyed first.
    QTimer::singleShot(0, this, [this] {
        firstActivation();
        m_activationDone = true;
    });
}

void RegisterDialog::placeWindow()
{
    // The size comes first, so the centring works on the size the layout asks for.
    adjustSize();
    CenterForm(*this);
}

void RegisterDialog::bindKey(Qt::Key key, QAbstractButton *button)
{
    // A window shortcut matches only the key without modifiers, and comes before the control
    // that has the focus.
    auto *shortcut = new QShortcut(QKeySequence(key), this);
    connect(shortcut, &QShortcut::activated, button, &QAbstractButton::click);
}

void RegisterDialog::refuse(const Refusal &refusal)
{
    ShowError(refusal.message);
    // findChild looks through all descendants by object name; a name that no child has leaves the
    // focus where it was, after the message.
    if (auto *field = findChild<QWidget *>(refusal.field))
        field->setFocus();
}

bool RegisterDialog::passes(const SaveChecks &checks)
{
    // The lambda is the server round trip for checks that need one: it sends the command with its
    // arguments and returns the two answer values as a pair.
    const auto refused = FirstRefusal(checks, [](const QString &command, const QString &arguments) {
        GetValue(command, arguments);
        return std::pair(answerValue1(), answerValue2());
    });
    if (refused)
        refuse(*refused);
    return !refused;
}

QPushButton *RegisterDialog::makeButton(const char *name, const QString &caption)
{
    auto *button = new QPushButton(caption, this);
    button->setObjectName(QString::fromLatin1(name));
    // Tab skips the button because only a click can focus it; with autoDefault off, the dialog
    // never makes it the default button that Enter presses.
    button->setFocusPolicy(Qt::ClickFocus);
    button->setAutoDefault(false);
    return button;
}

QLineEdit *RegisterDialog::makeTextBox(const char *name, int maxLength)
{
    auto *box = new QLineEdit(this);
    box->setObjectName(QString::fromLatin1(name));
    box->setMaxLength(maxLength);
    // Codes of a few characters (postcodes, house numbers) get a box their size.
    if (maxLength <= 4)
        box->setMaximumWidth(box->fontMetrics().horizontalAdvance(QString(maxLength + 2, u'M')));
    return box;
}

NumberBox *RegisterDialog::makeNumberBox(const char *name,
                                         double max,
                                         const char *format,
                                         const char *displayFormat)
{
    auto *box = new NumberBox(this);
    box->setObjectName(QString::fromLatin1(name));
    box->setFormat(QString::fromLatin1(format));
    box->setDisplayFormat(QString::fromLatin1(displayFormat));
    box->setMinValue(0);
    box->setMaxValue(max);
    box->setValue(0);
    return box;
}

QCheckBox *RegisterDialog::makeCheckBox(const char *name, const QString &caption)
{
    auto *box = new QCheckBox(caption, this);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

QComboBox *RegisterDialog::makeComboBox(const char *name)
{
    auto *box = new QComboBox(this);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

QListWidget *RegisterDialog::makeFixedList(const char *name)
{
    auto *list = new QListWidget(this);
    list->setObjectName(QString::fromLatin1(name));
    list->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    return list;
}

QLabel *RegisterDialog::makeFixedLabel(const char *name, const QString &text)
{
    auto *label = new QLabel(text, this);
    label->setObjectName(QString::fromLatin1(name));
    label->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // Headings stand over list rows: indent them by the list's frame and item margin so that
    // the columns line up.
    label->setIndent(style()->pixelMetric(QStyle::PM_DefaultFrameWidth)
                     + style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 1);
    return label;
}
