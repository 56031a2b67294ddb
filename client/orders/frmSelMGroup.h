#pragma once

#include "dialogs/RegisterPicker.h"

// Picks a merchandise group when the text typed as a merchandise number matched none: leaves the
// group's key in DlgMGroupKey, 0 when none was picked.
class frmSelMGroup : public RegisterPicker
{
    Q_OBJECT
public:
    explicit frmSelMGroup(QWidget *parent = nullptr);

    // Whether the groups could not be fetched (no answer, or the server refused with a message):
    // the window then closed by itself, and the 0 left says nothing about the groups.
    bool fetchFailed() const { return m_fetchFailed; }

protected:
    void firstActivation() override;
    void pick(double key) override;

private:
    bool m_fetchFailed = false;
};
