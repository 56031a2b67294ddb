/*
 * Edits one item of merchandise through BoundEdit, keyed by DlgMercKey (0 for a new item), and
 * leaves the saved key in DlgMercKeyChosen. The constructor binds the code, name, group, ten
 * prices and three flags, and adds two read-only lists of the item's assigned choices. On first
 * activation the group list is filled, the row is shown, and both choice lists are filled from
 * MERCCH1 and MERCCH2. The F5 and F6 buttons hand the key and the list number to frmMercCh through
 * DlgMercKey and gMercChList, then refill that list.
 */
#include "frmNEMerc.h"

#include "frmMercCh.h"

#include "core/RegisterRules.h"
#include "state/RegisterState.h"

#include "dialogs/ListFilling.h"
#include "server/GenericCalls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <tuple>

frmNEMerc::frmNEMerc(QWidget *parent)
    : BoundEdit(QStringLiteral("frmNEMerc"), DlgMercKey, DlgMercKeyChosen, parent)
{
    // Taken once from the key at construction. For key 0 the three flags start ticked and both
    // choice buttons stay disabled.
    const bool isNew = key() == 0;
    setCaptions(QStringLiteral("Ny vare"), QStringLiteral("Endre vare"));
    QLineEdit *code = addText(QStringLiteral("Kode"), "txtID", 5, C_MERC::i_ID, Text::Upper);
    // The name keeps the letter case it was typed in.
    QLineEdit *name = addText(QStringLiteral("Navn"), "txtName", 35, C_MERC::i_NAME, Text::Trimmed);
    m_cmbMGroup = addKeyList(QStringLiteral("Varegruppe"), "cmbMGroup", C_MERC::i_MGROUPKEY);
    // The check is told whether a group is selected; index -1, which firstActivation sets before
    // showing the row, counts as none.
    checkWith([this, code, name] {
        return MercChecks(key(), code->text(), name->text(), m_cmbMGroup->currentIndex() >= 0);
    });

    // One row per price kind, large size first; a new item starts at 0 everywhere.
    const struct
    {
        const char *caption;
        const char *kind; // the large size's box is tdbn<kind>, the medium size's tdbn<kind>Small
        int largeField;
        int mediumField;
    } priceRows[] = {
        {"Standard (dag)", "Price", C_MERC::i_PRICE, C_MERC::i_PRICESMALL},
        {"Kampanje", "PromoPrice", C_MERC::i_PROMOPRICE, C_MERC::i_PROMOPRICESMALL},
        {"Natt", "NightPrice", C_MERC::i_NIGHTPRICE, C_MERC::i_NIGHTPRICESMALL},
        {"Henting", "TOPrice", C_MERC::i_TOPRICE, C_MERC::i_TOPRICESMALL},
        {"Morgen", "MorningPrice", C_MERC::i_MORNINGPRICE, C_MERC::i_MORNINGPRICESMALL},
    };
    auto *prices = new QGridLayout;
    prices->addWidget(new QLabel(QStringLiteral("Pris stor"), this), 0, 1);
    prices->addWidget(new QLabel(QStringLiteral("Pris medium"), this), 0, 2);
    int row = 1;
    for (const auto &price : priceRows) {
        // For the kind PromoPrice the boxes are tdbnPromoPrice and tdbnPromoPriceSmall, bound to
        // i_PROMOPRICE and i_PROMOPRICESMALL.
        const QByteArray large = "tdbn" + QByteArray(price.kind);
        const QByteArray medium = large + "Small";
        prices->addWidget(new QLabel(QString::fromUtf8(price.caption), this), row, 0);
        // A price changes only when typed: no spin buttons, so neither Up/Down nor the mouse
        // wheel over the box changes it.
        for (const auto &[name, field, col] :
             {std::tuple(large, price.largeField, 1), std::tuple(medium, price.mediumField, 2)}) {
            // Each price box allows values up to 999.
            NumberBox *box = boundNumber(name.constData(), field, 999);
            box->setSpin(false);
            prices->addWidget(box, row, col);
        }
        ++row;
    }
    auto *mediumHint = new QLabel(
        QStringLiteral("(Medium pris fylles ikke ut når det er bare en størrelse)"), this);
    mediumHint->setObjectName(QStringLiteral("lblMediumHint"));
    mediumHint->setWordWrap(true);
    // After the five price rows, row is 6, so the hint spans rows 1 to 5 beside the prices.
    prices->addWidget(mediumHint, 1, 3, row - 1, 1, Qt::AlignTop);
    prices->setColumnStretch(3, 1);

    // Ticked for a new item.
    auto *flags = new QHBoxLayout;
    for (const auto &[name, caption, field] :
         {std::tuple("chkHalfTax", "Lav MVA", C_MERC::i_HALFTAX),
          std::tuple("chkDiscount", "Rabatt", C_MERC::i_DISCOUNT),
          std::tuple("chkActive", "Aktiv", C_MERC::i_ACTIVE)}) {
        // The starting tick is set before the box is bound to its field.
        QCheckBox *box = makeCheckBox(name, QString::fromUtf8(caption));
        box->setChecked(isNew);
        fields().flag(box, field);
        flags->addWidget(box);
    }
    flags->addStretch();

    // The assigned choices are shown only; the buttons open the assignment.
    m_lstMercCh1 = makeFixedList("lstMercCh1");
    m_lstMercCh2 = makeFixedList("lstMercCh2");
    auto *cmdMercCh1 = makeButton("cmdMercCh1", QStringLiteral("Varevalg 1 (F5)"));
    auto *cmdMercCh2 = makeButton("cmdMercCh2", QStringLiteral("Varevalg 2 (F6)"));
    auto *choices = new QGridLayout;
    for (QListWidget *list : {m_lstMercCh1, m_lstMercCh2}) {
        // Click focus keeps the lists out of the Tab order, and with no selection a click marks
        // nothing.
        list->setFocusPolicy(Qt::ClickFocus);
        list->setSelectionMode(QAbstractItemView::NoSelection);
        list->setMaximumHeight(120);
    }
    choices->addWidget(m_lstMercCh1, 0, 0);
    choices->addWidget(m_lstMercCh2, 0, 1);
    choices->addWidget(cmdMercCh1, 1, 0);
    choices->addWidget(cmdMercCh2, 1, 1);
    // A new item has no key yet, and frmMercCh sends the key with every assignment it saves.
    cmdMercCh1->setEnabled(!isNew);
    cmdMercCh2->setEnabled(!isNew);
    bindKey(Qt::Key_F5, cmdMercCh1);
    bindKey(Qt::Key_F6, cmdMercCh2);
    connect(cmdMercCh1, &QPushButton::clicked, this, [this] { editChoices(1); });
    connect(cmdMercCh2, &QPushButton::clicked, this, [this] { editChoices(2); });

    layOut({prices, flags, choices});
}

void frmNEMerc::firstActivation()
{
    // Without the groups the item's group could not be shown, and a save would lose it.
    if (FillComboBox(QStringLiteral("MGROUP"), *m_cmbMGroup, QString()) != Exchange::Answered) {
        done(QDialog::Rejected);
        return;
    }
    // No group is selected before the row is shown.
    m_cmbMGroup->setCurrentIndex(-1);
    // When showRow reports failure, the choice lists are left unfilled.
    if (!showRow())
        return;
    fillChoices(m_lstMercCh1, 1);
    fillChoices(m_lstMercCh2, 2);
}

void frmNEMerc::fillChoices(QListWidget *list, int choiceList)
{
    // Emptied first, so each fill starts from no rows.
    list->clear();
    // MERCCH1 or MERCCH2, sent with the item's key as whole-number text, lists the choices
    // assigned to the item.
    FillListBox(u"MERCCH" + QString::number(choiceList), *list, WholeNumberText(key()));
}

void frmNEMerc::editChoices(int choiceList)
{
    // frmMercCh reads both values in its constructor, so they must be set before it opens.
    gMercChList = short(choiceList);
    DlgMercKey = key();
    openModally<frmMercCh>();
    // Refilled whether the assignment was saved or cancelled. For list 2, frmMercCh sends
    // MERCCH2STR and MERCCH2SAVE, and m_lstMercCh2 is then refilled through MERCCH2.
    fillChoices(choiceList == 1 ? m_lstMercCh1 : m_lstMercCh2, choiceList);
}
