#pragma once

#include "BoundEdit.h"

#include "records/C_MERC.h"

class QListWidget;

// One item of merchandise, new (DlgMercKey 0) or existing, with its prices and the choices of
// its two choice lists; leaves the saved key in DlgMercKeyChosen. Choices can be assigned only
// to an item already saved.
class frmNEMerc : public BoundEdit<C_MERC>
{
    Q_OBJECT
public:
    explicit frmNEMerc(QWidget *parent = nullptr);

protected:
    void firstActivation() override;

private:
    void fillChoices(QListWidget *list, int choiceList);
    void editChoices(int choiceList);

    QComboBox *m_cmbMGroup = nullptr;
    QListWidget *m_lstMercCh1 = nullptr;
    QListWidget *m_lstMercCh2 = nullptr;
};
