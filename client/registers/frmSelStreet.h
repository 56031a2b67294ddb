#pragma once

#include "RegisterPicker.h"

// Turns a typed street (gStreetSearchText) into a delivery address: the chosen street's name,
// map reference, postcode and city go to gSelStreetName, gSelStreetMapRef, gSelStreetPostCode
// and gSelStreetCity, its department's key to SelDepaKey; all empty and 0 when nothing was
// chosen.
class frmSelStreet : public RegisterPicker
{
    Q_OBJECT
public:
    explicit frmSelStreet(QWidget *parent = nullptr);

protected:
    void firstActivation() override;
    void pick(double key) override;

private:
    QString m_searchText;
};
