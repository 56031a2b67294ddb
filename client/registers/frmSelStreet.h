#pragma once

#include "dialogs/RegisterPicker.h"

class QLineEdit;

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

// Opens the street selector for the typed street (trimmed and upper-cased here) and, when a
// street was chosen, writes its name, map reference, postcode and city into the four fields.
// True when a street was chosen; its department is then in SelDepaKey.
bool PickStreet(const QString &typed, QLineEdit &street, QLineEdit &mapRef, QLineEdit &postCode,
                QLineEdit &city);
