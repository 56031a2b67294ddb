#pragma once

#include "dialogs/RegisterDialog.h"

class DateBox;
class QComboBox;
class QLineEdit;

// The overview's filter: period, shop, driver, seller, pick-up or delivery, customer and order
// number. Opening it resets the filter to the business day and "all" (all but the pick-up or
// delivery choice); OK (F12) stores what is chosen, Avbryt leaves the reset filter.
class frmOVFilter : public RegisterDialog
{
    Q_OBJECT
public:
    explicit frmOVFilter(QWidget *parent = nullptr);

protected:
    void firstActivation() override;

private:
    void build();
    void cmdOK_Click();

    DateBox *m_tdbdFrom = nullptr;
    DateBox *m_tdbdTo = nullptr;
    QComboBox *m_cmbDepa = nullptr;
    QComboBox *m_cmbDriv = nullptr;
    QComboBox *m_cmbUser = nullptr;
    QComboBox *m_cmbPicDel = nullptr;
    QLineEdit *m_txtCustID = nullptr;
    QLineEdit *m_txtOrderNum = nullptr;
};
