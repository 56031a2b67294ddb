/*
 * Each bind call stores two closures, one reading a named server setting into its control and one
 * writing the control back. load and save run these pairs in the order they were bound, and after
 * each exchange check whether the server answered without a message.
 */
#include "SettingsBinding.h"

#include "controls/NumberBox.h"
#include "core/TextConversions.h"
#include "server/GenericCalls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

namespace {

// Whether the last exchange brought the server's own answer: an answer with a message is a
// refusal, and its empty value says nothing about the setting.
bool lastAnswered()
{
    return lastExchange() == Exchange::Answered && answerMessage().isEmpty();
}

// A stored 7 chooses entry 7, while 7.5, 24 or -1 give -1, which leaves the list with no entry
// chosen.
int hourIndex(double hour)
{
    return hour >= 0 && hour <= 23 && hour == int(hour) ? int(hour) : -1;
}

} // namespace

QLineEdit *SettingsBinding::text(QLineEdit *box, const QString &setting)
{
    bind([=] { box->setText(GetSysStr(setting)); }, [=] { PutSysStr(setting, box->text()); });
    return box;
}

QLineEdit *SettingsBinding::printer(QLineEdit *box, const QString &setting)
{
    bind([=] { box->setText(RestoreBackslash(GetSysStr(setting))); },
         [=] { PutSysStr(setting, ReplaceBackslash(box->text())); });
    return box;
}

NumberBox *SettingsBinding::number(NumberBox *box, const QString &setting)
{
    bind([=] { box->setValue(GetSysDbl(setting)); }, [=] { PutSysDbl(setting, box->value()); });
    return box;
}

QCheckBox *SettingsBinding::flag(QCheckBox *box, const QString &setting)
{
    // Only a stored value of exactly 1 checks the box, so 2 or 0.5 show unchecked and are saved
    // back as 0.
    bind([=] { box->setChecked(GetSysDbl(setting) == 1); },
         [=] { PutSysDbl(setting, box->isChecked() ? 1 : 0); });
    return box;
}

QComboBox *SettingsBinding::hour(QComboBox *box, const QString &setting)
{
    // The chosen index is written as the hour, so a list with nothing chosen writes -1.
    bind([=] { box->setCurrentIndex(hourIndex(GetSysDbl(setting))); },
         [=] { PutSysDbl(setting, box->currentIndex()); });
    return box;
}

bool SettingsBinding::load() const
{
    for (const Binding &binding : m_bindings) {
        binding.load();
        // Controls bound before the failing one keep what they read, and those after it are left
        // as they were.
        if (!lastAnswered())
            return false;
    }
    return true;
}

bool SettingsBinding::save() const
{
    for (const Binding &binding : m_bindings) {
        // Settings written before the refusal are not undone by this loop.
        binding.save();
        if (!lastAnswered())
            return false;
    }
    return true;
}

void SettingsBinding::bind(std::function<void()> load, std::function<void()> save)
{
    m_bindings.append({std::move(load), std::move(save)});
}
