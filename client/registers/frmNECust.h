#pragma once

#include "RegisterDialog.h"

class NumberBox;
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
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void build();
    // The window's logic; every event comes here with its action.
    void NECust(int action);
    void load();
    void activate();
    void lookUpStreet();
    void saveOnOK();
    void save();

    double m_custKey = 0;
    QString m_rememberedStreet; // the street as loaded or last looked up

    QLineEdit *m_txtID = nullptr;
    QLineEdit *m_txtCustName = nullptr;
    QLineEdit *m_txtFax = nullptr;
    QLineEdit *m_txtDelStreet = nullptr;
    QLineEdit *m_txtDelHouseNo = nullptr;
    QLineEdit *m_txtDelEntrance = nullptr;
    QLineEdit *m_txtDelFloor = nullptr;
    QLineEdit *m_txtDelPostCode = nullptr;
    QLineEdit *m_txtDelCity = nullptr;
    QLineEdit *m_txtDelMapRef = nullptr;
    QLineEdit *m_txtDelRemark1 = nullptr;
    QLineEdit *m_txtDelRemark2 = nullptr;
    QComboBox *m_cmbDepa = nullptr;
    QComboBox *m_cmbCustType = nullptr;
    QLabel *m_lblRegDate = nullptr;
    QCheckBox *m_chkAccount = nullptr;
    QLineEdit *m_txtAccRef = nullptr;
    QLineEdit *m_txtInvoAdr1 = nullptr;
    QLineEdit *m_txtInvoAdr2 = nullptr;
    QLineEdit *m_txtInvoAdr3 = nullptr;
    QLineEdit *m_txtInvoPostCode = nullptr;
    QLineEdit *m_txtInvoCity = nullptr;
    QLineEdit *m_txtConRef = nullptr;
    QLineEdit *m_txtConEmail = nullptr;
    QLineEdit *m_txtConTel = nullptr;
    QLineEdit *m_txtPassword = nullptr;
    NumberBox *m_tdbnDiscount = nullptr;
    NumberBox *m_tdbnCredDays = nullptr;
    QCheckBox *m_chkNoCredit = nullptr;
    QCheckBox *m_chkInvoChg = nullptr;
    QLineEdit *m_txtOrgnr = nullptr;
    QLineEdit *m_txtIntRemark1 = nullptr;
    QLineEdit *m_txtIntRemark2 = nullptr;
    QLineEdit *m_txtRemark[5] = {};
    QPushButton *m_cmdOrders = nullptr;
};
