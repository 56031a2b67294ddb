#pragma once

#include "RegisterDialog.h"

class QListWidget;

// Turns a typed street (gStreetSearchText) into a delivery address: the chosen street's name,
// map reference, postcode and city go to gSelStreetName, gSelStreetMapRef, gSelStreetPostCode
// and gSelStreetCity, its department's key to SelDepaKey; all empty and 0 when nothing was
// chosen.
class frmSelStreet : public RegisterDialog
{
    Q_OBJECT
public:
    explicit frmSelStreet(QWidget *parent = nullptr);

protected:
    void firstActivation() override;

private:
    void build();
    void cmdOK_Click();

    QString m_searchText;
    QListWidget *m_lstList = nullptr;
};
