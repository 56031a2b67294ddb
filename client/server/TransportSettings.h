#pragma once

// The time limits of one exchange, in milliseconds. Tests shorten them.
struct TransportTimings
{
    int connectMs = 3000;    // one connect attempt
    int showWaitMs = 2000;   // the exchange turns late ("VENT !" shows) after this long
    int answerMs = 15000;    // no end marker by then: the program gives up
    int retryShortMs = 2000; // pause after the first and second failed connect
    int retryLongMs = 4000;  // pause after the third and later failed connects
};

TransportTimings &transportTimings();
