#pragma once

#include "FieldBinding.h"
#include "dialogs/RegisterDialog.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// One customer, new (SelectedCustKey 0) or existing; leaves the saved customer's key in
// NewCustKey, 0 when cancelled. Opened from the customer list and from the customer search of
// order taking, which may hand over a search text as the new customer's telephone number or name.
class frmNECust : public RegisterDialog
{
    Q_OBJECT
public:
    // What the window's events ask of its logic.
    enum Action { OK = 2001, Load = 2002, Activation = 2003, StreetLeft = 60 };

    explicit frmNECust(QWidget *parent = nullptr);

protected:
    void firstActivation() override;

private:
    void build();
    // The window's logic; every event comes here with its action.
    void NECust(int action);
    void load();
    void activate();
    void lookUpStreet();
    void saveOnOK();
    // false when a fetch or the save brought no answer: the window stays open then.
    bool save();

    double m_custKey = 0;
    QString m_rememberedStreet; // the street as loaded or last looked up
    FieldBindings m_fields;

    QLineEdit *m_txtID = nullptr;
    QLineEdit *m_txtCustName = nullptr;
    QLineEdit *m_txtDelStreet = nullptr;
    QLineEdit *m_txtDelPostCode = nullptr;
    QLineEdit *m_txtDelCity = nullptr;
    QLineEdit *m_txtDelMapRef = nullptr;
    QCheckBox *m_chkAccount = nullptr;
    QComboBox *m_cmbDepa = nullptr;
    QComboBox *m_cmbCustType = nullptr;
    QLabel *m_lblRegDate = nullptr;
    QPushButton *m_cmdOrders = nullptr;
};
