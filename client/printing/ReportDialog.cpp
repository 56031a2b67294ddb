#include "ReportDialog.h"

#include "RequestReport.h"

#include "common/Messages.h"
#include "controls/DateBox.h"
#include "controls/NumberBox.h"
#include "core/Dates.h"
#include "core/RegisterRules.h"
#include "dialogs/ListFilling.h"
#include "server/GenericCalls.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

ReportDialog::Requester &installedRequester()
{
    static ReportDialog::Requester requester;
    return requester;
}

} // namespace

void ReportDialog::setRequester(Requester requester)
{
    installedRequester() = std::move(requester);
}

ReportDialog::ReportDialog(const QString &objectName,
                           const QString &caption,
                           const QString &command,
                           QWidget *parent)
    : RegisterDialog(objectName, parent)
    , m_command(command)
{
    setWindowTitle(caption);
    m_form = new QFormLayout;
}

QLabel *ReportDialog::makeLabel(const QString &text)
{
    return new QLabel(text, this);
}

QComboBox *
ReportDialog::addChoices(const char *name, const QString &label, const QStringList &entries)
{
    QLabel *caption = makeLabel(label);
    QComboBox *box = makeComboBox(name);
    box->addItems(entries);
    box->setCurrentIndex(0);
    noteField(box);
    m_form->addRow(caption, box);
    return box;
}

QComboBox *
ReportDialog::addList(const char *name, const QString &label, const QString &table, ListStart start)
{
    QLabel *caption = makeLabel(label);
    QComboBox *box = makeComboBox(name);
    // The list comes after the window is laid out: room for a whole name.
    box->setMinimumContentsLength(24);
    noteField(box);
    m_form->addRow(caption, box);
    m_lists.append({box, table, start});
    return box;
}

void ReportDialog::addPeriod(const QString &label)
{
    QLabel *caption = makeLabel(label);
    m_from = addDate("tdbdFrom", QString());
    QLabel *separator = makeLabel(u"--"_s);
    m_to = addDate("tdbdTo", QString());
    auto *row = new QHBoxLayout;
    row->addWidget(m_from);
    row->addWidget(separator);
    row->addWidget(m_to);
    row->addStretch();
    m_form->addRow(caption, row);
}

DateBox *ReportDialog::addDate(const char *name, const QString &label)
{
    QLabel *caption = label.isEmpty() ? nullptr : makeLabel(label);
    auto *box = new DateBox(this);
    box->setObjectName(QString::fromLatin1(name));
    SetupDateBox(*box);
    noteField(box);
    m_dates.append(box);
    if (caption)
        m_form->addRow(caption, box);
    return box;
}

NumberBox *ReportDialog::addNumber(const char *name, const QString &label)
{
    QLabel *caption = label.isEmpty() ? nullptr : makeLabel(label);
    NumberBox *box = makeNumberBox(name, 999999, "######", "#####0");
    box->setSpin(false);
    noteField(box);
    if (caption)
        m_form->addRow(caption, box);
    return box;
}

void ReportDialog::addNumberRange(const char *fromName, const char *toName, const QString &label)
{
    QLabel *caption = makeLabel(label);
    m_fromNumber = addNumber(fromName, QString());
    QLabel *separator = makeLabel(u"--"_s);
    m_toNumber = addNumber(toName, QString());
    auto *row = new QHBoxLayout;
    row->addWidget(m_fromNumber);
    row->addWidget(separator);
    row->addWidget(m_toNumber);
    row->addStretch();
    m_form->addRow(caption, row);
}

void ReportDialog::finish()
{
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(m_form);
    layout->addLayout(makeOkCancel(u"OK (F12)"_s, [this] { cmdOK_Click(); }));
    m_cmdOK = findChild<QPushButton *>(u"cmdOK"_s);
    setEscapeButton(findChild<QPushButton *>(u"cmdCancel"_s));
    placeWindow();
    if (m_firstField)
        m_firstField->setFocus();
}

void ReportDialog::firstActivation()
{
    // A list or a period that did not come is never guessed at: "<Alle>" alone would stand for
    // every department. Without the server the window closes; the transport has said why.
    for (const ServerList &list : std::as_const(m_lists)) {
        if (list.start == ListStart::All)
            list.box->addItem(u"<Alle>"_s, 0);
        if (FillComboBox(list.table, *list.box, QString()) != Exchange::Answered) {
            reject();
            return;
        }
        list.box->setCurrentIndex(list.start == ListStart::None ? -1 : 0);
    }
    if (m_dates.isEmpty())
        return;
    const QString today = GetServerDate();
    if (lastExchange() != Exchange::Answered) {
        reject();
        return;
    }
    // An answer that is no date (the call has said so) leaves the boxes empty.
    for (DateBox *box : std::as_const(m_dates))
        box->setValue(today.isEmpty() ? QDate() : DateFromYmd(today));
}

void ReportDialog::cmdOK_Click()
{
    // F12 leaves the focus where it is: taking it away lets a half-typed date go back to its
    // box's last whole date, as leaving the box does, instead of reading as no date.
    const QPointer<QWidget> field = focusWidget();
    if (field)
        field->clearFocus();
    const auto giveBackFocus = [this, field] {
        if (field && !focusWidget())
            field->setFocus();
    };
    if (!mayRequest()) {
        giveBackFocus();
        return;
    }
    if (!periodInOrder())
        return;
    const QString text = JoinFields(arguments());
    // One report at a time: the button stays off until the preview is closed.
    m_cmdOK->setEnabled(false);
    const Requester &requester = installedRequester();
    const Exchange outcome
        = requester ? requester(m_command, text) : RequestReport(m_command, text);
    m_cmdOK->setEnabled(true);
    // Without an answer no report was shown; the window stays for another try.
    if (outcome != Exchange::Answered) {
        giveBackFocus();
        return;
    }
    reportShown();
}

bool ReportDialog::periodInOrder()
{
    // A period that ends before it begins holds no day: said as such, instead of the server's
    // "nothing in the period". An open end (an empty box) is no order to check.
    if (!m_from || !m_to || !m_from->value().isValid() || !m_to->value().isValid()
        || m_from->value() <= m_to->value())
        return true;
    ShowMessage(u"Fra-dato er etter til-dato."_s);
    m_from->setFocus();
    return false;
}

QString ReportDialog::keyOf(const QComboBox *box)
{
    return WholeNumberText(box->currentIndex() < 0 ? 0 : box->currentData().toDouble());
}

QString ReportDialog::indexOf(const QComboBox *box)
{
    return QString::number(box->currentIndex());
}

QString ReportDialog::dateOf(const DateBox *box)
{
    return DateToYmd(box->value());
}

QString ReportDialog::numberOf(const NumberBox *box)
{
    return WholeNumberText(box->value());
}

PeriodReport::PeriodReport(const QString &objectName,
                           const QString &caption,
                           const QString &command,
                           const QString &periodLabel,
                           QWidget *parent)
    : ReportDialog(objectName, caption, command, parent)
{
    addPeriod(periodLabel);
    finish();
}

QStringList PeriodReport::arguments() const
{
    return {dateOf(from()), dateOf(to())};
}

DepaPeriodReport::DepaPeriodReport(const QString &objectName,
                                   const QString &caption,
                                   const QString &command,
                                   QWidget *parent)
    : ReportDialog(objectName, caption, command, parent)
{
    m_cmbDepa = addList("cmbDepa", u"Avdeling"_s, u"DEPA"_s, ListStart::All);
    addPeriod();
    finish();
}

QStringList DepaPeriodReport::arguments() const
{
    return {keyOf(m_cmbDepa), dateOf(from()), dateOf(to())};
}

TaxReport::TaxReport(const QString &objectName,
                     const QString &caption,
                     const QString &command,
                     QWidget *parent)
    : ReportDialog(objectName, caption, command, parent)
{
    m_cmbDepa = addList("cmbDepa", u"Avdeling"_s, u"DEPA"_s, ListStart::None);
    addPeriod();
    finish();
}

QStringList TaxReport::arguments() const
{
    return {keyOf(m_cmbDepa), dateOf(from()), dateOf(to())};
}

bool TaxReport::mayRequest()
{
    // VAT is reported per department; there is no report over all of them.
    if (m_cmbDepa->currentIndex() >= 0)
        return true;
    ShowMessage(u"Du må velge avdeling"_s);
    m_cmbDepa->setFocus();
    return false;
}

OneSettlementReport::OneSettlementReport(const QString &objectName,
                                         const QString &caption,
                                         const QString &command,
                                         const char *numberName,
                                         const QString &numberLabel,
                                         QWidget *parent)
    : ReportDialog(objectName, caption, command, parent)
{
    m_number = addNumber(numberName, numberLabel);
    finish();
}

QStringList OneSettlementReport::arguments() const
{
    return {numberOf(m_number)};
}

bool OneSettlementReport::mayRequest()
{
    return m_number->value() > 0;
}
