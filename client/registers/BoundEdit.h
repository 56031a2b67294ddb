#pragma once

#include "FieldBinding.h"
#include "RegisterEdit.h"

#include "core/RegisterRules.h"

#include "controls/NumberBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <initializer_list>

// An edit window whose controls are bound to the fields of its record R: the first activation
// fetches the row being edited and shows it, and OK saves the bound fields. The window adds its
// labelled controls to its form top to bottom, each bound as it is made, and ends with layOut().
template<class R>
class BoundEdit : public RegisterEdit
{
protected:
    using Text = FieldBindings::Text;

    BoundEdit(const QString &objectName, double editKey, double &savedKey, QWidget *parent)
        : RegisterEdit(objectName, editKey, savedKey, parent)
        , m_layout(new QVBoxLayout(this))
        , m_form(new QFormLayout)
    {
        m_layout->addLayout(m_form);
    }

    // The caption of a new row and of an existing one.
    void setCaptions(const QString &whenNew, const QString &whenEditing)
    {
        setWindowTitle(key() == 0 ? whenNew : whenEditing);
    }

    FieldBindings &fields() { return m_fields; }
    QFormLayout *form() { return m_form; }

    // Controls bound to their fields, for rows laid out by the window.
    QLineEdit *boundText(const char *name, int maxLength, int field, Text save)
    {
        return m_fields.text(makeTextBox(name, maxLength), field, save);
    }
    // A whole number from 0 to max, its formats as wide as max: "###" and "##0" for 999.
    NumberBox *boundNumber(const char *name, int field, double max)
    {
        const QByteArray format(int(QString::number(max, 'f', 0).size()), '#');
        const QByteArray display = format.chopped(1) + '0';
        return m_fields.number(makeNumberBox(name, max, format.constData(), display.constData()),
                               field);
    }
    // A "Ja"/"Nei" list: the first item stands for "T"; "Nei" for a new row.
    QComboBox *boundYesNo(const char *name, int field)
    {
        QComboBox *box = m_fields.yesNo(makeComboBox(name), field);
        box->addItem(QStringLiteral("Ja"));
        box->addItem(QStringLiteral("Nei"));
        box->setCurrentIndex(1);
        return box;
    }
    // A control with its hint beside it, as one row.
    QHBoxLayout *withHint(QWidget *field, const char *hintName, const QString &hint)
    {
        auto *label = new QLabel(hint, this);
        label->setObjectName(QString::fromLatin1(hintName));
        auto *row = new QHBoxLayout;
        row->addWidget(field, 1);
        row->addWidget(label);
        return row;
    }

    // Labelled rows of the form, each control bound to its field.
    QLineEdit *addText(const QString &label, const char *name, int maxLength, int field, Text save)
    {
        QLineEdit *box = boundText(name, maxLength, field, save);
        m_form->addRow(label, box);
        return box;
    }
    NumberBox *addNumber(const QString &label, const char *name, int field, double max)
    {
        NumberBox *box = boundNumber(name, field, max);
        m_form->addRow(label, box);
        return box;
    }
    // A list whose item data are the keys the field holds.
    QComboBox *addKeyList(const QString &label, const char *name, int field)
    {
        QComboBox *box = m_fields.key(makeComboBox(name), field);
        m_form->addRow(label, box);
        return box;
    }
    QCheckBox *addFlag(const QString &caption, const char *name, int field)
    {
        QCheckBox *box = m_fields.flag(makeCheckBox(name, caption), field);
        m_form->addRow(QString(), box);
        return box;
    }

    // The name and the address lines, as drivers, users and departments have them: "Navn" and
    // "Adresse", 30 characters each, saved trimmed and in capitals. Returns the name box.
    QLineEdit *addNameAndAddress(std::initializer_list<int> addressFields)
    {
        QLineEdit *name = addText(QStringLiteral("Navn"), "txtName", 30, R::i_NAME, Text::Upper);
        int line = 0;
        for (int field : addressFields) {
            const QByteArray boxName = "txtAdr" + QByteArray::number(++line);
            addText(line == 1 ? QStringLiteral("Adresse") : QString(),
                    boxName.constData(),
                    30,
                    field,
                    Text::Upper);
        }
        return name;
    }

    // Name, three address lines, home and mobile telephone, as drivers and users have them.
    QLineEdit *addPersonRows()
    {
        QLineEdit *name = addNameAndAddress({R::i_ADR1, R::i_ADR2, R::i_ADR3});
        addText(QStringLiteral("Telefon"), "txtHomeTel", 15, R::i_HOMETEL, Text::Upper);
        addText(QStringLiteral("Mobil"), "txtMobTel", 15, R::i_MOBTEL, Text::Upper);
        return name;
    }

    // Under the form the rows given, then OK and Avbryt at the bottom; centres the window.
    void layOut(std::initializer_list<QLayout *> rows = {})
    {
        for (QLayout *row : rows)
            m_layout->addLayout(row);
        m_layout->addLayout(makeOkCancel());
        placeWindow();
    }

    // The checks OK runs before saving, made from the controls as they are then; the first
    // refusal is shown and stops the save.
    void checkWith(std::function<SaveChecks()> checks)
    {
        m_validate = [this, checks = std::move(checks)] {
            return passes(checks());
        };
    }
    // A check that needs no server.
    void refuseWith(std::function<std::optional<Refusal>()> check)
    {
        m_validate = [this, check = std::move(check)] {
            const auto refused = check();
            if (refused)
                refuse(*refused);
            return !refused;
        };
    }
    bool validate() override { return !m_validate || m_validate(); }

    void firstActivation() override { showRow(); }

    // Fetches the row being edited and shows it in the bound controls. False when there is
    // nothing more to show: a new row, or a fetch without an answer (the window then closes). A
    // row deleted meanwhile leaves the controls as they are, and a save creates it again.
    bool showRow()
    {
        if (key() == 0)
            return false;
        R r;
        if (!fetchOrClose(r))
            return false;
        if (r.NUMKEY() != 0)
            m_fields.load(r);
        r.Cleanup();
        return true;
    }

    void save() override
    {
        R r;
        beginSave(r);
        m_fields.save(r);
        endSave(r);
    }

private:
    FieldBindings m_fields;
    std::function<bool()> m_validate;
    QVBoxLayout *m_layout;
    QFormLayout *m_form;
};

// The edit window of a register whose rows are only a name (merchandise choices and groups): one
// row "Navn", 30 characters and as wide, checked with the register's name check before saving.
template<class R>
class NameEdit : public BoundEdit<R>
{
protected:
    using BoundEdit<R>::BoundEdit;

    // Builds the window: its name saved as told, checked with check.
    void addNameOnly(FieldBindings::Text save, SaveChecks (*check)(double key, const QString &))
    {
        QLineEdit *name = this->addText(QStringLiteral("Navn"), "txtName", 30, R::i_NAME, save);
        name->setMinimumWidth(name->fontMetrics().horizontalAdvance(QString(30, u'M')));
        this->checkWith([this, name, check] { return check(this->key(), name->text()); });
        this->layOut();
    }
};
