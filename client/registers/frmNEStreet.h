#pragma once

#include "RegisterEdit.h"

class NumberBox;
class QLineEdit;

// One street stretch, new (gEditStreetKey 0) or existing; leaves the saved key in
// gSavedStreetKey. A postcode fills an empty city from the local postal file.
class frmNEStreet : public RegisterEdit
{
    Q_OBJECT
public:
    explicit frmNEStreet(QWidget *parent = nullptr);

protected:
    void firstActivation() override;
    bool validate() override;
    void save() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void build();
    void txtPostCode_Done();

    QLineEdit *m_txtName = nullptr;
    NumberBox *m_tblnNumFrom = nullptr;
    NumberBox *m_tblnNumTo = nullptr;
    QLineEdit *m_txtPostCode = nullptr;
    QLineEdit *m_txtCity = nullptr;
    QLineEdit *m_txtMapRef = nullptr;
    NumberBox *m_tblnDepNum = nullptr;
    NumberBox *m_tblnKM = nullptr;
};
