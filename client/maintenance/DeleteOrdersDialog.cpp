#include "DeleteOrdersDialog.h"

#include "common/Messages.h"
#include "controls/DateBox.h"
#include "core/Dates.h"
#include "server/GenericCalls.h"

#include <QFormLayout>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// The server answers a deletion with the number of orders deleted.
bool isCount(const QString &value)
{
    static const QRegularExpression digits(u"^[0-9]+$"_s);
    return digits.match(value).hasMatch();
}

} // namespace

bool MayDeleteUpTo(const QDate &date, const QDate &serverDate)
{
    return date.isValid() && serverDate.isValid() && date.year() >= 2000
           && date.year() <= serverDate.year();
}

DeleteOrdersDialog::DeleteOrdersDialog(const QString &objectName,
                                       const QString &caption,
                                       const QString &command,
                                       QWidget *parent)
    : RegisterDialog(objectName, parent)
    , m_command(command)
{
    setWindowTitle(caption);
    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    m_tdbdDate = new DateBox(this);
    m_tdbdDate->setObjectName(u"tdbdDate"_s);
    SetupDateBox(*m_tdbdDate);
    form->addRow(u"Til og med dato"_s, m_tdbdDate);
    layout->addLayout(form);
    layout->addLayout(makeOkCancel(u"OK (F12)"_s, [this] { cmdOK_Click(); }));
    setEscapeButton(findChild<QPushButton *>(u"cmdCancel"_s));
    placeWindow();
    m_tdbdDate->setFocus();
}

void DeleteOrdersDialog::firstActivation()
{
    // The years the window accepts end with the server's: without its date nothing is deleted.
    m_serverDate = QDate::fromString(GetServerDate(), u"yyyyMMdd"_s);
    if (!m_serverDate.isValid())
        reject();
}

void DeleteOrdersDialog::cmdOK_Click()
{
    // A date typed only in part goes back to the box's last whole date, as leaving the box does.
    if (QWidget *field = focusWidget())
        field->clearFocus();
    const QDate date = m_tdbdDate->value();
    if (!MayDeleteUpTo(date, m_serverDate) || !confirmed(date.toString(u"dd.MM.yyyy"_s))) {
        reject();
        return;
    }
    if (GetValue(m_command, DateToYmd(date)) == Exchange::Answered && isCount(answerValue1()))
        ShowMessage(u"Sletting ferdig !"_s);
    accept();
}
