#pragma once

#include "server/ServerRequest.h"

#include <QString>

// An invoice as "C_CREACREDSRCH" and "INVOPAYSRCH" name it in their answer pairs. The amounts
// are the server's texts as they are shown: the decimal point turned into the screen's comma.
struct FoundInvoice
{
    double key = 0; // 0 when the server found none, or when no answer came
    QString custName;
    QString total; // "TOTAMT"
    QString paid;  // "PAYAMT"
    QString rest;  // "REST"
};

// Sends the search command with the invoice number and reads the invoice from the answer. An
// exchange that was not answered finds nothing: the window stays where it is.
FoundInvoice SearchInvoice(const QString &command, double invoiceNumber);

// Whether the server did what "INVOGEN", "CREACRED" or "INVOPAYSAVE" asked: the exchange was
// answered and the answer brought no message, which is how the server refuses.
bool InvoiceActionDone(Exchange outcome);

// The credit note's number in the answer value of "CREACRED", as the user is told it; empty when
// the answer holds no whole number above 0 (a server that answers nothing, or only that it is
// done).
QString CreditNoteNumber(const QString &answerValue);

// An amount the server writes with a decimal point ("1250.5"), as the screen shows decimals
// ("1250,5"). Whole amounts are unchanged.
QString AmountShown(const QString &serverAmount);

// What the payment window puts in its paid-amount box for a rest shown as text: the rest read
// with all its decimals, cut down to whole kroner, so that the proposal is never above the rest.
double ProposedPayment(const QString &restShown);

// The most that may be paid: the rest's text read from the left up to the first character that
// does not belong to a number, so a decimal comma ends it ("1250,5" allows 1250).
double RestLimit(const QString &restShown);
