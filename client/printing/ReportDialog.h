#pragma once

#include "dialogs/RegisterDialog.h"
#include "server/ServerRequest.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class DateBox;
class NumberBox;
class QComboBox;
class QFormLayout;
class QPushButton;

// What every report window shares: a few fields in a form, lists filled from the server and the
// period set to the server's date when the window first shows, and OK (F12) that joins the
// arguments with "¹" and asks for the report; Avbryt (Esc) closes the window without a request.
class ReportDialog : public RegisterDialog
{
    Q_OBJECT
public:
    // How a report is asked for and shown; tests install their own. An empty one puts
    // RequestReport back.
    using Requester = std::function<Exchange(const QString &command, const QString &arguments)>;
    static void setRequester(Requester requester);

protected:
    ReportDialog(const QString &objectName,
                 const QString &caption,
                 const QString &command,
                 QWidget *parent);

    // How a list filled from the server starts: "<Alle>" (key 0) first and selected, the first
    // entry selected, or nothing selected.
    enum class ListStart { All, First, None };

    // The fields, one row each in the order they are added.
    QComboBox *addChoices(const char *name, const QString &label, const QStringList &entries);
    QComboBox *
    addList(const char *name, const QString &label, const QString &table, ListStart start);
    // tdbdFrom "--" tdbdTo after the label.
    void addPeriod(const QString &label = QStringLiteral("Periode"));
    DateBox *addDate(const char *name, const QString &label);
    NumberBox *addNumber(const char *name, const QString &label);
    // Two numbers after one label, as the period's dates.
    void addNumberRange(const char *fromName, const char *toName, const QString &label);
    // Ends the construction with the buttons; the window is centred, the first field focused.
    void finish();

    // The arguments in the order the report command takes them.
    virtual QStringList arguments() const = 0;
    // Whether OK may ask for the report now; a window that refuses says why itself.
    virtual bool mayRequest() { return true; }
    // After the report has been shown: by default the window closes.
    virtual void reportShown() { accept(); }

    // The argument forms: the selected entry's key ("<Alle>" is 0); the selected entry's
    // position; the date as yyyymmdd, empty for an empty box; the number.
    static QString keyOf(const QComboBox *box);
    static QString indexOf(const QComboBox *box);
    static QString dateOf(const DateBox *box);
    static QString numberOf(const NumberBox *box);

    DateBox *from() const { return m_from; }
    DateBox *to() const { return m_to; }
    NumberBox *fromNumber() const { return m_fromNumber; }
    NumberBox *toNumber() const { return m_toNumber; }
    QPushButton *okButton() const { return m_cmdOK; }

    void firstActivation() override;

private:
    struct ServerList
    {
        QComboBox *box;
        QString table;
        ListStart start;
    };

    void cmdOK_Click();
    // False, with the message and the focus on the from date, when the period's from date is
    // after its to date.
    bool periodInOrder();
    QLabel *makeLabel(const QString &text);
    void noteField(QWidget *field)
    {
        if (!m_firstField)
            m_firstField = field;
    }

    QString m_command;
    QFormLayout *m_form = nullptr;
    QList<ServerList> m_lists;
    QList<DateBox *> m_dates;
    DateBox *m_from = nullptr;
    DateBox *m_to = nullptr;
    NumberBox *m_fromNumber = nullptr;
    NumberBox *m_toNumber = nullptr;
    QPushButton *m_cmdOK = nullptr;
    QWidget *m_firstField = nullptr; // gets the focus when the window opens
};

// A report over a period only: from date, to date.
class PeriodReport : public ReportDialog
{
    Q_OBJECT
protected:
    PeriodReport(const QString &objectName,
                 const QString &caption,
                 const QString &command,
                 const QString &periodLabel,
                 QWidget *parent);
    QStringList arguments() const override;
};

// A department ("<Alle>" first) and a period: department key, from date, to date.
class DepaPeriodReport : public ReportDialog
{
    Q_OBJECT
protected:
    DepaPeriodReport(const QString &objectName,
                     const QString &caption,
                     const QString &command,
                     QWidget *parent);
    QStringList arguments() const override;

    QComboBox *m_cmbDepa = nullptr;
};

// The VAT reports: one department, which must be chosen (the list starts with none), and a
// period: department key, from date, to date.
class TaxReport : public ReportDialog
{
    Q_OBJECT
protected:
    TaxReport(const QString &objectName,
              const QString &caption,
              const QString &command,
              QWidget *parent);
    QStringList arguments() const override;
    bool mayRequest() override;

    QComboBox *m_cmbDepa = nullptr;
};

// One settlement by its number: OK asks for it only when the number is above 0; otherwise
// nothing happens and the window stays open.
class OneSettlementReport : public ReportDialog
{
    Q_OBJECT
protected:
    OneSettlementReport(const QString &objectName,
                        const QString &caption,
                        const QString &command,
                        const char *numberName,
                        const QString &numberLabel,
                        QWidget *parent);
    QStringList arguments() const override;
    bool mayRequest() override;

    NumberBox *m_number = nullptr;
};
