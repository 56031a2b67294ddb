/*
 * Each binder stores two closures, one copying a record field into the control and one copying the
 * control back into the field, and returns the control so the caller can place it in a layout.
 * load() and save() run these pairs in the order they were bound. The closures hold the control
 * pointer and field number by value, so each control must still exist whenever load() or save()
 * runs.
 */
#include "FieldBinding.h"

#include "core/RegisterRules.h"

#include "common/WindowUtils.h"
#include "controls/NumberBox.h"
#include "core/TextConversions.h"
#include "records/Record.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

namespace {

// Picks the save transform: with Upper, "  abc " becomes "ABC"; Backslash trims before handing the
// text to ReplaceBackslash.
QString transformed(const QString &typed, FieldBindings::Text save)
{
    switch (save) {
    case FieldBindings::Text::AsTyped:
        return typed;
    case FieldBindings::Text::Trimmed:
        return typed.trimmed();
    case FieldBindings::Text::Upper:
        return typed.trimmed().toUpper();
    case FieldBindings::Text::Backslash:
        return ReplaceBackslash(typed.trimmed());
    }
    // Reached only for a value outside the four named ones; the text is then kept as typed.
    return typed;
}

} // namespace

QLineEdit *FieldBindings::text(QLineEdit *box, int field, Text save)
{
    // Only Backslash fields are shown through RestoreBackslash; every other transform loads the
    // field exactly as stored.
    const bool backslash = save == Text::Backslash;
    bind(
        [=](const Record &r) {
            box->setText(backslash ? RestoreBackslash(r.text(field)) : r.text(field));
        },
        [=](Record &r) { r.setText(field, transformed(box->text(), save)); });
    return box;
}

NumberBox *FieldBindings::number(NumberBox *box, int field)
{
    bind([=](const Record &r) { box->setValue(r.number(field)); },
         [=](Record &r) { r.setNumber(field, box->value()); });
    return box;
}

QCheckBox *FieldBindings::flag(QCheckBox *box, int field)
{
    bind([=](const Record &r) { box->setChecked(IsFlagSet(r.text(field))); },
         [=](Record &r) { r.setText(field, FlagText(box->isChecked())); });
    return box;
}

QComboBox *FieldBindings::yesNo(QComboBox *box, int field)
{
    // Index 0 is the first item; any other index, including -1 for an empty list, saves the flag
    // as unset. An unset field loads as index 1.
    bind([=](const Record &r) { box->setCurrentIndex(IsFlagSet(r.text(field)) ? 0 : 1); },
         [=](Record &r) { r.setText(field, FlagText(box->currentIndex() == 0)); });
    return box;
}

QComboBox *FieldBindings::key(QComboBox *box, int field)
{
    // No item chosen has no item data, which reads as 0.
    bind([=](const Record &r) { SelectItemByKey(*box, r.number(field)); },
         [=](Record &r) { r.setNumber(field, box->currentData().toDouble()); });
    return box;
}

void FieldBindings::load(const Record &record) const
{
    for (const Binding &binding : m_bindings)
        binding.load(record);
}

void FieldBindings::save(Record &record) const
{
    for (const Binding &binding : m_bindings)
        binding.save(record);
}

void FieldBindings::bind(std::function<void(const Record &)> load,
                         std::function<void(Record &)> save)
{
    // Appended, never replaced: binding one field twice makes save() assign it twice, and the
    // later binding wins.
    m_bindings.append({std::move(load), std::move(save)});
}
