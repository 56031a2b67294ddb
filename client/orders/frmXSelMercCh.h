#pragma once

#include "dialogs/RegisterDialog.h"

// Asks which choice of a merchandise's choice list DlgChoiceList (1 or 2) goes with the order
// line; the merchandise is DlgMercKey, its name (DlgMercName) stands above the list. Leaves the
// chosen text in DlgChosenText; it stays empty when the window is cancelled, and when the list
// has no entries OK leaves it empty too, which the order line takes as cancelled.
class frmXSelMercCh : public RegisterDialog
{
    Q_OBJECT
public:
    explicit frmXSelMercCh(QWidget *parent = nullptr);

    // Whether the list could not be fetched (no answer, or the server refused with a message):
    // the window then closed by itself, and the empty text says nothing about the choices.
    bool fetchFailed() const { return m_fetchFailed; }

protected:
    void firstActivation() override;

private:
    void cmdOK_Click();

    QListWidget *m_lstChoice = nullptr;
    bool m_fetchFailed = false;
};
