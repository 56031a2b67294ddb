#include "SettingsDialog.h"

#include "controls/NumberBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

namespace {

// Settings texts have no length of their own; the box takes what a line edit takes.
constexpr int kTextLength = 32767;

} // namespace

SettingsDialog::SettingsDialog(
    const QString &objectName, const QString &caption, Load load, OkKey okKey, QWidget *parent)
    : RegisterDialog(objectName, parent)
    , m_load(load)
    , m_okKey(okKey)
    , m_layout(new QVBoxLayout(this))
    , m_form(new QFormLayout)
{
    setWindowTitle(caption);
    m_layout->addLayout(m_form);
}

QLineEdit *SettingsDialog::addText(const QString &label, const char *name, const QString &setting)
{
    QLineEdit *box = m_settings.text(makeTextBox(name, kTextLength), setting);
    m_form->addRow(label, box);
    return box;
}

QLineEdit *
SettingsDialog::addPrinter(const QString &label, const char *name, const QString &setting)
{
    QLineEdit *box = m_settings.printer(makeTextBox(name, kTextLength), setting);
    m_form->addRow(label, box);
    return box;
}

NumberBox *
SettingsDialog::addNumber(const QString &label, const char *name, const QString &setting, int max)
{
    const QByteArray format(int(QByteArray::number(max).size()), '#');
    const QByteArray display = format.chopped(1) + '0';
    NumberBox *box = m_settings.number(
        makeNumberBox(name, max, format.constData(), display.constData()), setting);
    // Drive charges, the minimum order and the invoice fee are money: without spin buttons
    // neither the cursor keys nor the mouse wheel change a setting by accident.
    box->setSpin(false);
    m_form->addRow(label, box);
    return box;
}

QCheckBox *SettingsDialog::addFlag(const QString &caption, const char *name, const QString &setting)
{
    QCheckBox *box = m_settings.flag(makeCheckBox(name, caption), setting);
    m_form->addRow(QString(), box);
    return box;
}

QComboBox *SettingsDialog::addHour(const QString &label, const char *name, const QString &setting)
{
    QComboBox *box = makeComboBox(name);
    for (int hour = 0; hour < 24; ++hour)
        box->addItem(QStringLiteral("%1:00").arg(hour, 2, 10, QLatin1Char('0')));
    m_settings.hour(box, setting);
    m_form->addRow(label, box);
    return box;
}

void SettingsDialog::addNote(const char *name, const QString &text)
{
    auto *note = new QLabel(text, this);
    note->setObjectName(QString::fromLatin1(name));
    m_layout->addWidget(note);
}

void SettingsDialog::finish()
{
    m_layout->addLayout(makeOkCancel(QStringLiteral("OK (F12)"), [this] { cmdOK_Click(); }));
    m_cmdOK = findChild<QPushButton *>(QStringLiteral("cmdOK"));
    // OK writes nothing until every setting has been read.
    m_cmdOK->setEnabled(false);
    if (m_okKey == OkKey::AnyF12) {
        // F12 alone is bound with the button; here F12 with every mix of Shift, Ctrl and Alt.
        const Qt::KeyboardModifiers mixes[] = {
            Qt::ShiftModifier,
            Qt::ControlModifier,
            Qt::AltModifier,
            Qt::ShiftModifier | Qt::ControlModifier,
            Qt::ShiftModifier | Qt::AltModifier,
            Qt::ControlModifier | Qt::AltModifier,
            Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier,
        };
        for (const Qt::KeyboardModifiers mix : mixes) {
            auto *shortcut = new QShortcut(QKeySequence(QKeyCombination(mix, Qt::Key_F12)), this);
            connect(shortcut, &QShortcut::activated, m_cmdOK, &QAbstractButton::click);
        }
    }
    placeWindow();
    if (m_load == Load::WhileOpening)
        load();
}

void SettingsDialog::firstActivation()
{
    if (m_load == Load::OnFirstActivation)
        load();
    // done(), not reject(): the window's own cancel handling has no say here.
    if (!m_loaded)
        done(QDialog::Rejected);
}

void SettingsDialog::load()
{
    m_loaded = m_settings.load();
    m_cmdOK->setEnabled(m_loaded);
}

void SettingsDialog::cmdOK_Click()
{
    if (!m_settings.save())
        return;
    accept();
}
