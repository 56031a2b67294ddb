#include "frmOVEdit.h"

#include "common/Messages.h"
#include "common/WindowUtils.h"
#include "core/NumberText.h"
#include "dialogs/ListFilling.h"
#include "server/GenericCalls.h"
#include "state/FollowupState.h"

#include <QComboBox>
#include <QFormLayout>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// Whether the last exchange brought the server's data: an answer without a message of refusal.
bool answered()
{
    return lastExchange() == Exchange::Answered && answerMessage().isEmpty();
}

} // namespace

frmOVEdit::frmOVEdit(QWidget *parent)
    : RegisterDialog(u"frmOVEdit"_s, parent)
    , m_orderKey(gOrderKey)
{
    build();
}

void frmOVEdit::build()
{
    setWindowTitle(u"Endre sjåfør"_s);
    m_cmbDriv = makeComboBox("cmbDriv");
    // The drivers come after the window is laid out: room for a whole name.
    m_cmbDriv->setMinimumContentsLength(24);
    auto *form = new QFormLayout;
    form->addRow(u"Sjåfør"_s, m_cmbDriv);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(makeOkCancel(u"OK (F12)"_s, [this] { cmdOK_Click(); }));
    setEscapeButton(findChild<QPushButton *>(u"cmdCancel"_s));
    placeWindow();
    m_cmbDriv->setFocus();
}

void frmOVEdit::firstActivation()
{
    // Without the server's answer nothing is known about the order: the window closes without
    // a word of its own (the transport or the server has spoken).
    m_drivKey = GetDblField(u"ORDERS"_s, u"DRIVKEY"_s, m_orderKey);
    if (!answered()) {
        reject();
        return;
    }
    if (m_drivKey == 0) {
        ShowError(u"Bestillingen er ikke utkjørt og kan derfor ikke endres"_s);
        reject();
        return;
    }
    const double status = GetDblField(u"ORDERS"_s, u"ORD_STATUS"_s, m_orderKey);
    if (!answered()) {
        reject();
        return;
    }
    if (status >= 3) {
        ShowError(u"Endring er ikke tillatt etter ansattoppgjør"_s);
        reject();
        return;
    }
    FillComboBox(u"DRIV"_s, *m_cmbDriv, QString());
    if (m_cmbDriv->count() > 0)
        SelectItemByKey(*m_cmbDriv, m_drivKey);
}

void frmOVEdit::cmdOK_Click()
{
    // The current driver may have left the list: with no driver chosen there is nothing to send,
    // and the window waits for a choice or Avbryt.
    if (m_cmbDriv->currentIndex() < 0) {
        m_cmbDriv->setFocus();
        return;
    }
    const double chosen = m_cmbDriv->currentData().toDouble();
    if (chosen != m_drivKey) {
        // Without an answer the driver may or may not have changed; the window stays for another
        // try or Avbryt, and the overview's refresh shows what the server holds.
        if (GetValue(u"C_OVEDITSAVE"_s,
                     GeneralNumberText(m_orderKey) + QChar(kFieldSeparator)
                         + GeneralNumberText(chosen))
            != Exchange::Answered)
            return;
    }
    accept();
}
