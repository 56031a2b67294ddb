#pragma once

#include "BoundEdit.h"

#include "records/C_STREET.h"

// One street stretch, new (gEditStreetKey 0) or existing; leaves the saved key in
// gSavedStreetKey. A postcode fills an empty city from the local postal file.
class frmNEStreet : public BoundEdit<C_STREET>
{
    Q_OBJECT
public:
    explicit frmNEStreet(QWidget *parent = nullptr);

private:
    // Fills an empty city from the postcode; false when a city was there already.
    bool fillCity();
    // Enter in the postcode, or leaving it for another field: the city, then the focus on past
    // it when the place was found, else into it.
    void txtPostCode_Done();

    QLineEdit *m_txtPostCode = nullptr;
    QLineEdit *m_txtCity = nullptr;
    QLineEdit *m_txtMapRef = nullptr;
};
