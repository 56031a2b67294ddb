#include "RegisterDialog.h"

#include "core/RegisterRules.h"

#include "common/Messages.h"
#include "common/WindowUtils.h"
#include "controls/ListBox.h"
#include "controls/NumberBox.h"
#include "server/GenericCalls.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QShortcut>
#include <QStyle>
#include <QTimer>

namespace {

// Watches a field for the focus leaving it; see RegisterDialog::onLeaving.
class LeaveWatcher : public QObject
{
public:
    LeaveWatcher(QWidget *field, std::function<void()> toField, std::function<void()> toButton)
        : QObject(field)
        , m_toField(std::move(toField))
        , m_toButton(std::move(toButton))
    {
        field->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::FocusOut)
            return false;
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
            return false;
        // The focus has already moved on when the field hears that it lost it.
        auto *field = static_cast<QWidget *>(watched);
        QWidget *next = QApplication::focusWidget();
        if (qobject_cast<QAbstractButton *>(next) && field->window()->isAncestorOf(next)) {
            if (m_toButton)
                m_toButton();
            return false;
        }
        // The work may open a window or move the focus, so it waits until the focus has settled.
        QTimer::singleShot(0, this, m_toField);
        return false;
    }

private:
    std::function<void()> m_toField;
    std::function<void()> m_toButton;
};

} // namespace

RegisterDialog::RegisterDialog(const QString &objectName, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(objectName);
}

void RegisterDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (m_activationStarted)
        return;
    m_activationStarted = true;
    QTimer::singleShot(0, this, [this] {
        firstActivation();
        m_activationDone = true;
    });
}

void RegisterDialog::placeWindow()
{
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

void RegisterDialog::keyPressEvent(QKeyEvent *event)
{
    // QDialog would reject the window on Esc; here Esc only presses the window's Esc button.
    if (event->key() == Qt::Key_Escape || event->matches(QKeySequence::Cancel)) {
        if (m_escapeButton && m_escapeButton->isEnabled() && m_escapeButton->isVisible())
            m_escapeButton->click();
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void RegisterDialog::onLeaving(QWidget *field,
                               std::function<void()> toField,
                               std::function<void()> toButton)
{
    new LeaveWatcher(field, std::move(toField), std::move(toButton));
}

void RegisterDialog::refuse(const Refusal &refusal)
{
    ShowError(refusal.message);
    if (auto *field = findChild<QWidget *>(refusal.field))
        field->setFocus();
}

bool RegisterDialog::passes(const SaveChecks &checks)
{
    const auto ask = [](const QString &command,
                        const QString &arguments) -> std::optional<std::pair<QString, QString>> {
        // A check the server refused (no access, say) answers with its message and no value:
        // the message has been shown, and it says nothing about the number or the name.
        if (GetValue(command, arguments) != Exchange::Answered || !answerMessage().isEmpty())
            return std::nullopt;
        return std::pair(answerValue1(), answerValue2());
    };
    const auto refused = FirstRefusal(checks, ask);
    // A check that brought no answer, or only the server's refusal, stops the save without a
    // word of its own.
    if (refused && !refused->isUnanswered())
        refuse(*refused);
    return !refused;
}

QPushButton *RegisterDialog::makeButton(const char *name, const QString &caption)
{
    auto *button = new QPushButton(caption, this);
    button->setObjectName(QString::fromLatin1(name));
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
    auto *list = new ListBox(this);
    list->setObjectName(QString::fromLatin1(name));
    list->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    return list;
}

QHBoxLayout *RegisterDialog::makeOkCancel(const QString &okCaption, std::function<void()> ok)
{
    auto *cmdOK = makeButton("cmdOK", okCaption);
    auto *cmdCancel = makeButton("cmdCancel", QStringLiteral("Avbryt"));
    bindKey(Qt::Key_F12, cmdOK);
    connect(cmdOK, &QPushButton::clicked, this, std::move(ok));
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    auto *row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(cmdOK);
    row->addWidget(cmdCancel);
    return row;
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
