#pragma once

#include "dialogs/RegisterDialog.h"

class QLineEdit;

// Another delivery address (and delivery remarks) for the order being taken, in AltDelAdr. The
// address typed on an earlier visit comes back; the remarks start empty. A street typed here is
// looked up in the street register when the field is left, which fills in the postcode, city and
// map reference and picks the delivering department (SelDepaKey). Avbryt leaves AltDelAdr as it
// was.
class frmNewDelAdr : public RegisterDialog
{
    Q_OBJECT
public:
    explicit frmNewDelAdr(QWidget *parent = nullptr);

private:
    void build();
    void load();
    void lookUpStreet();
    void cmdOK_Click();

    QString m_rememberedStreet; // the street as loaded or last looked up
    double m_streetDepaKey = 0; // the department of that street; 0 when not looked up
    QLineEdit *m_txtDelName = nullptr;
    QLineEdit *m_txtDelStreet = nullptr;
    QLineEdit *m_txtDelHouseNo = nullptr;
    QLineEdit *m_txtDelEntrance = nullptr;
    QLineEdit *m_txtDelFloor = nullptr;
    QLineEdit *m_txtDelPostCode = nullptr;
    QLineEdit *m_txtDelCity = nullptr;
    QLineEdit *m_txtDelMapRef = nullptr;
    QLineEdit *m_txtDelRemark1 = nullptr;
    QLineEdit *m_txtDelRemark2 = nullptr;
};
