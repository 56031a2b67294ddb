/*
 * Turns the answers of the invoice commands into what the invoicing windows show and check: a
 * found invoice from its answer pairs, whether an action went through, a credit note's number, and
 * amounts read from the rest text.
 */
#include "InvoiceAnswers.h"

#include "core/Numbers.h"
#include "core/RegisterRules.h"
#include "server/GenericCalls.h"

#include <cmath>

using namespace Qt::StringLiterals;

FoundInvoice SearchInvoice(const QString &command, double invoiceNumber)
{
    FoundInvoice found;
    // Without an answer the pairs are empty, and the key reads as 0 like an invoice not found.
    if (GetValue(command, WholeNumberText(invoiceNumber)) != Exchange::Answered)
        return found;
    found.key = LeadingNumber(GetAnswerPair(u"INVOKEY"_s));
    found.custName = GetAnswerPair(u"CUSTNAME"_s);
    found.total = AmountShown(GetAnswerPair(u"TOTAMT"_s));
    found.paid = AmountShown(GetAnswerPair(u"PAYAMT"_s));
    found.rest = AmountShown(GetAnswerPair(u"REST"_s));
    return found;
}

bool InvoiceActionDone(Exchange outcome)
{
    return outcome == Exchange::Answered && answerMessage().isEmpty();
}

QString CreditNoteNumber(const QString &answerValue)
{
    const QString text = answerValue.trimmed();
    bool whole = false;
    const qlonglong number = text.toLongLong(&whole);
    // The number is written out again, so "0042" is told as "42"; "0", "-3" or "12,5" give empty.
    return whole && number > 0 ? QString::number(number) : QString();
}

QString AmountShown(const QString &serverAmount)
{
    QString shown = serverAmount.trimmed();
    shown.replace(u'.', u',');
    return shown;
}

double ProposedPayment(const QString &restShown)
{
    // A rest of 1250.5 floors to 1250; a rest of 0.4, 0 or below proposes 0.
    const double rest = std::floor(ParseDecimal(restShown, kAllDecimals));
    return rest > 0 ? rest : 0;
}

double RestLimit(const QString &restShown)
{
    return LeadingNumber(restShown);
}
