#pragma once

#include "protocol/Numbers.h"

// The VAT rates and drive charge both kinds of demo orders are made with, and their net amounts.
namespace brxserver::demo {

inline constexpr double FullRate = 25;
inline constexpr double HalfRate = 15;
inline constexpr double DriveCharge = 49;

// The amount without VAT of a gross amount at the rate.
inline double net(double gross, double rate)
{
    return roundToCents(gross * 100 / (100 + rate));
}

} // namespace brxserver::demo
