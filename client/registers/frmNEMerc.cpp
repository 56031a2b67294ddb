#include "frmNEMerc.h"

#include "RegisterRules.h"
#include "RegisterState.h"
#include "frmMercCh.h"

#include "common/Modal.h"
#include "common/WindowUtils.h"
#include "controls/NumberBox.h"
#include "records/C_MERC.h"
#include "server/GenericCalls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

frmNEMerc::frmNEMerc(QWidget *parent)
    : RegisterEdit(QStringLiteral("frmNEMerc"), DlgMercKey, DlgMercKeyChosen, parent)
{
    build();
}

void frmNEMerc::build()
{
    const bool isNew = key() == 0;
    setWindowTitle(isNew ? QStringLiteral("Ny vare") : QStringLiteral("Endre vare"));

    m_txtID = makeTextBox("txtID", 5);
    m_txtName = makeTextBox("txtName", 35);
    m_cmbMGroup = makeComboBox("cmbMGroup");
    auto *fields = new QFormLayout;
    fields->addRow(QStringLiteral("Kode"), m_txtID);
    fields->addRow(QStringLiteral("Navn"), m_txtName);
    fields->addRow(QStringLiteral("Varegruppe"), m_cmbMGroup);

    // One row per price kind, large size first; a new item starts at 0 everywhere.
    auto price = [this](const char *name) {
        return makeNumberBox(name, 999, "###", "##0");
    };
    m_tdbnPrice = price("tdbnPrice");
    m_tdbnPriceSmall = price("tdbnPriceSmall");
    m_tdbnPromoPrice = price("tdbnPromoPrice");
    m_tdbnPromoPriceSmall = price("tdbnPromoPriceSmall");
    m_tdbnNightPrice = price("tdbnNightPrice");
    m_tdbnNightPriceSmall = price("tdbnNightPriceSmall");
    m_tdbnTOPrice = price("tdbnTOPrice");
    m_tdbnTOPriceSmall = price("tdbnTOPriceSmall");
    m_tdbnMorningPrice = price("tdbnMorningPrice");
    m_tdbnMorningPriceSmall = price("tdbnMorningPriceSmall");
    auto *prices = new QGridLayout;
    prices->addWidget(new QLabel(QStringLiteral("Pris stor"), this), 0, 1);
    prices->addWidget(new QLabel(QStringLiteral("Pris medium"), this), 0, 2);
    int row = 1;
    auto addPrices = [&](const QString &caption, NumberBox *large, NumberBox *medium) {
        prices->addWidget(new QLabel(caption, this), row, 0);
        prices->addWidget(large, row, 1);
        prices->addWidget(medium, row++, 2);
    };
    addPrices(QStringLiteral("Standard (dag)"), m_tdbnPrice, m_tdbnPriceSmall);
    addPrices(QStringLiteral("Kampanje"), m_tdbnPromoPrice, m_tdbnPromoPriceSmall);
    addPrices(QStringLiteral("Natt"), m_tdbnNightPrice, m_tdbnNightPriceSmall);
    addPrices(QStringLiteral("Henting"), m_tdbnTOPrice, m_tdbnTOPriceSmall);
    addPrices(QStringLiteral("Morgen"), m_tdbnMorningPrice, m_tdbnMorningPriceSmall);
    auto *mediumHint = new QLabel(
        QStringLiteral("(Medium pris fylles ikke ut når det er bare en størrelse)"), this);
    mediumHint->setObjectName(QStringLiteral("lblMediumHint"));
    mediumHint->setWordWrap(true);
    prices->addWidget(mediumHint, 1, 3, row - 1, 1, Qt::AlignTop);
    prices->setColumnStretch(3, 1);

    m_chkHalfTax = makeCheckBox("chkHalfTax", QStringLiteral("Lav MVA"));
    m_chkDiscount = makeCheckBox("chkDiscount", QStringLiteral("Rabatt"));
    m_chkActive = makeCheckBox("chkActive", QStringLiteral("Aktiv"));
    m_chkHalfTax->setChecked(isNew);
    m_chkDiscount->setChecked(isNew);
    m_chkActive->setChecked(isNew);
    auto *flags = new QHBoxLayout;
    flags->addWidget(m_chkHalfTax);
    flags->addWidget(m_chkDiscount);
    flags->addWidget(m_chkActive);
    flags->addStretch();

    // The assigned choices are shown only; the buttons open the assignment.
    m_lstMercCh1 = makeFixedList("lstMercCh1");
    m_lstMercCh2 = makeFixedList("lstMercCh2");
    m_cmdMercCh1 = makeButton("cmdMercCh1", QStringLiteral("Varevalg 1 (F5)"));
    m_cmdMercCh2 = makeButton("cmdMercCh2", QStringLiteral("Varevalg 2 (F6)"));
    auto *choices = new QGridLayout;
    for (QListWidget *list : {m_lstMercCh1, m_lstMercCh2}) {
        list->setFocusPolicy(Qt::ClickFocus);
        list->setSelectionMode(QAbstractItemView::NoSelection);
        list->setMaximumHeight(120);
    }
    choices->addWidget(m_lstMercCh1, 0, 0);
    choices->addWidget(m_lstMercCh2, 0, 1);
    choices->addWidget(m_cmdMercCh1, 1, 0);
    choices->addWidget(m_cmdMercCh2, 1, 1);
    m_cmdMercCh1->setEnabled(!isNew);
    m_cmdMercCh2->setEnabled(!isNew);
    bindKey(Qt::Key_F5, m_cmdMercCh1);
    bindKey(Qt::Key_F6, m_cmdMercCh2);
    connect(m_cmdMercCh1, &QPushButton::clicked, this, [this] { editChoices(1); });
    connect(m_cmdMercCh2, &QPushButton::clicked, this, [this] { editChoices(2); });

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(prices);
    layout->addLayout(flags);
    layout->addLayout(choices);
    layout->addLayout(makeOkCancel());
    placeWindow();
}

void frmNEMerc::firstActivation()
{
    FillComboBox(QStringLiteral("MGROUP"), *m_cmbMGroup, QString());
    m_cmbMGroup->setCurrentIndex(-1);
    if (key() == 0)
        return;
    C_MERC r;
    r.GetRecord(key());
    if (r.NUMKEY() != 0) {
        m_txtID->setText(r.ID());
        m_txtName->setText(r.NAME());
        SelectItemByKey(*m_cmbMGroup, r.MGROUPKEY());
        m_tdbnPrice->setValue(r.PRICE());
        m_tdbnPriceSmall->setValue(r.PRICESMALL());
        m_tdbnPromoPrice->setValue(r.PROMOPRICE());
        m_tdbnPromoPriceSmall->setValue(r.PROMOPRICESMALL());
        m_tdbnNightPrice->setValue(r.NIGHTPRICE());
        m_tdbnNightPriceSmall->setValue(r.NIGHTPRICESMALL());
        m_tdbnTOPrice->setValue(r.TOPRICE());
        m_tdbnTOPriceSmall->setValue(r.TOPRICESMALL());
        m_tdbnMorningPrice->setValue(r.MORNINGPRICE());
        m_tdbnMorningPriceSmall->setValue(r.MORNINGPRICESMALL());
        m_chkHalfTax->setChecked(IsFlagSet(r.HALFTAX()));
        m_chkDiscount->setChecked(IsFlagSet(r.DISCOUNT()));
        m_chkActive->setChecked(IsFlagSet(r.ACTIVE()));
    }
    r.Cleanup();
    fillChoices(m_lstMercCh1, 1);
    fillChoices(m_lstMercCh2, 2);
}

void frmNEMerc::fillChoices(QListWidget *list, int choiceList)
{
    list->clear();
    FillListBox(u"MERCCH" + QString::number(choiceList), *list, WholeNumberText(key()));
}

void frmNEMerc::editChoices(int choiceList)
{
    gMercChList = short(choiceList);
    DlgMercKey = key();
    {
        frmMercCh window;
        runModal(window);
    }
    fillChoices(choiceList == 1 ? m_lstMercCh1 : m_lstMercCh2, choiceList);
}

bool frmNEMerc::validate()
{
    return passes(
        MercChecks(key(), m_txtID->text(), m_txtName->text(), m_cmbMGroup->currentIndex() >= 0));
}

void frmNEMerc::save()
{
    C_MERC r;
    beginSave(r);
    r.ID(UpperText(m_txtID));
    // The name keeps the letter case it was typed in.
    r.NAME(TrimmedText(m_txtName));
    r.MGROUPKEY(m_cmbMGroup->currentData().toDouble());
    r.PRICE(m_tdbnPrice->value());
    r.PRICESMALL(m_tdbnPriceSmall->value());
    r.PROMOPRICE(m_tdbnPromoPrice->value());
    r.PROMOPRICESMALL(m_tdbnPromoPriceSmall->value());
    r.NIGHTPRICE(m_tdbnNightPrice->value());
    r.NIGHTPRICESMALL(m_tdbnNightPriceSmall->value());
    r.TOPRICE(m_tdbnTOPrice->value());
    r.TOPRICESMALL(m_tdbnTOPriceSmall->value());
    r.MORNINGPRICE(m_tdbnMorningPrice->value());
    r.MORNINGPRICESMALL(m_tdbnMorningPriceSmall->value());
    r.HALFTAX(FlagText(m_chkHalfTax->isChecked()));
    r.DISCOUNT(FlagText(m_chkDiscount->isChecked()));
    r.ACTIVE(FlagText(m_chkActive->isChecked()));
    endSave(r);
}
