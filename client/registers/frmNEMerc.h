#pragma once

#include "RegisterEdit.h"

class NumberBox;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;

// One item of merchandise, new (DlgMercKey 0) or existing, with its prices and the choices of
// its two choice lists; leaves the saved key in DlgMercKeyChosen. Choices can be assigned only
// to an item already saved.
class frmNEMerc : public RegisterEdit
{
    Q_OBJECT
public:
    explicit frmNEMerc(QWidget *parent = nullptr);

protected:
    void firstActivation() override;
    bool validate() override;
    void save() override;

private:
    void build();
    void fillChoices(QListWidget *list, int choiceList);
    void editChoices(int choiceList);

    QLineEdit *m_txtID = nullptr;
    QLineEdit *m_txtName = nullptr;
    QComboBox *m_cmbMGroup = nullptr;
    NumberBox *m_tdbnPrice = nullptr;
    NumberBox *m_tdbnPriceSmall = nullptr;
    NumberBox *m_tdbnPromoPrice = nullptr;
    NumberBox *m_tdbnPromoPriceSmall = nullptr;
    NumberBox *m_tdbnNightPrice = nullptr;
    NumberBox *m_tdbnNightPriceSmall = nullptr;
    NumberBox *m_tdbnTOPrice = nullptr;
    NumberBox *m_tdbnTOPriceSmall = nullptr;
    NumberBox *m_tdbnMorningPrice = nullptr;
    NumberBox *m_tdbnMorningPriceSmall = nullptr;
    QCheckBox *m_chkHalfTax = nullptr;
    QCheckBox *m_chkDiscount = nullptr;
    QCheckBox *m_chkActive = nullptr;
    QListWidget *m_lstMercCh1 = nullptr;
    QListWidget *m_lstMercCh2 = nullptr;
    QPushButton *m_cmdMercCh1 = nullptr;
    QPushButton *m_cmdMercCh2 = nullptr;
};
