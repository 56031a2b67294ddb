#pragma once

#include "dialogs/RegisterPicker.h"

// Picks a merchandise of the group DlgMercGroupKey for an order line: leaves its key in
// DlgMercKeyChosen, 0 when none was picked.
class frmSelMerc : public RegisterPicker
{
    Q_OBJECT
public:
    explicit frmSelMerc(QWidget *parent = nullptr);

    // Whether the merchandise could not be fetched (no answer, or the server refused with a
    // message): the window then closed by itself, and the 0 left says nothing about the group.
    bool fetchFailed() const { return m_fetchFailed; }

protected:
    void firstActivation() override;
    void pick(double key) override;

private:
    bool m_fetchFailed = false;
};
