/*
 * Holds one shared, changeable TransportTimings, built with its defaults on first use.
 */
#include "TransportSettings.h"

TransportTimings &transportTimings()
{
    static TransportTimings timings;
    return timings;
}
