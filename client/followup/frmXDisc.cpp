#include "frmXDisc.h"

#include "common/Messages.h"
#include "core/NumberText.h"
#include "core/Numbers.h"
#include "server/GenericCalls.h"
#include "state/FollowupState.h"

#include <QEvent>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// The discount as it is typed: whole numbers plainly, a part with a decimal comma.
QString discountText(double value)
{
    QString text = GeneralNumberText(value);
    text.replace(u'.', u',');
    return text;
}

} // namespace

frmXDisc::frmXDisc(QWidget *parent)
    : RegisterDialog(u"frmXDisc"_s, parent)
    , m_orderKey(gOrderKey)
{
    build();
}

void frmXDisc::build()
{
    setWindowTitle(u"X-rabatt"_s);
    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    m_txtXDisc = makeTextBox("txtXDisc", 4);
    m_txtXDisc->installEventFilter(this);
    form->addRow(u"X-rabatt"_s, m_txtXDisc);
    layout->addLayout(form);
    layout->addLayout(makeOkCancel(u"OK (F12)"_s, [this] { cmdOK_Click(); }));
    // Enter in the entry is OK, Esc is Avbryt.
    findChild<QPushButton *>(u"cmdOK"_s)->setDefault(true);
    setEscapeButton(findChild<QPushButton *>(u"cmdCancel"_s));
    placeWindow();
}

void frmXDisc::firstActivation()
{
    const double current = GetDblField(u"ORDERS"_s, u"XDISCOUNT"_s, m_orderKey);
    // Without the current discount an OK would overwrite it with whatever the entry held: the
    // window closes, and the operator (told by the transport or the server) may open it again.
    if (lastExchange() != Exchange::Answered || !answerMessage().isEmpty()) {
        reject();
        return;
    }
    m_txtXDisc->setText(discountText(current));
    retype();
}

bool frmXDisc::eventFilter(QObject *watched, QEvent *event)
{
    // The entry is there to be typed over: it selects its whole text whenever it gets the focus,
    // after a mouse press has placed its cursor.
    if (watched == m_txtXDisc && event->type() == QEvent::FocusIn)
        QTimer::singleShot(0, m_txtXDisc, [this] { m_txtXDisc->selectAll(); });
    return RegisterDialog::eventFilter(watched, event);
}

void frmXDisc::cmdOK_Click()
{
    // "12,5" is 12: the discount is whole kroner. An empty entry is 0, which takes it away.
    const double discount
        = std::trunc(ParseDecimal(m_txtXDisc->text().trimmed(), kAllDecimals)) + 0.0;
    if (discount < 0) {
        ShowError(u"Ugyldig rabatt !"_s);
        retype();
        return;
    }
    const QString parameters
        = GeneralNumberText(m_orderKey) + u'\u00B9' + GeneralNumberText(discount);
    if (GetValue(u"XDISC"_s, parameters) == Exchange::Answered && answerValue1() == u"T") {
        accept();
        return;
    }
    // Refused (the server said why) or not answered (the transport said so): the discount stands
    // as it was, and the operator may change it or give up.
    retype();
}

void frmXDisc::retype()
{
    m_txtXDisc->setFocus();
    m_txtXDisc->selectAll();
}
