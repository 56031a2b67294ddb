#pragma once

#include <QString>

// Finding the merchandise for what the operator typed into the number column of an order line.
// The typed text comes as the order line passes it on: trimmed, upper-cased and made fit for a
// request parameter.

// How a lookup ended.
struct MercKeyLookup
{
    enum Outcome {
        Found,  // key is the merchandise
        None,   // the server answered and nothing matched, or the operator cancelled a picker
        Failed, // an exchange brought no answer, or the server refused it with a message: the
                // user has been told, and the caller says nothing more and concludes nothing
    };
    Outcome outcome = None;
    double key = 0; // the merchandise key when Found, else 0
};

// Asks the server for the merchandise of that number ("GETMERCKEY"): its key is the number at
// the start of the answer's first value; an empty value, one that is not a number, and 0 mean
// none.
MercKeyLookup MercKeyForNumber(const QString &typed);

// Takes the text as the end of a merchandise group's name: the group whose name (in the list
// "MGROUP" gives, loaded once into MGroupCache) ends with it, the last one listed when several
// do; when none does the operator picks a group (frmSelMGroup). The operator then picks the
// merchandise from that group (frmSelMerc). Returns its key, 0 when none was found or picked.
// outcome, when given, receives how it ended; Failed when a list could not be fetched, and then
// nothing is cached, so that the next call loads the groups again.
double FindMercByGroupName(const QString &typed, MercKeyLookup::Outcome *outcome = nullptr);

// The whole search for a typed merchandise number: the number first, then the end of a group's
// name with the pickers. Failed says that an exchange failed on the way, None that the server
// knows no such merchandise (or that the operator cancelled both pickers).
MercKeyLookup FindMercKey(const QString &typed);
