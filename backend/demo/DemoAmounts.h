#pragma once

#include <cmath>

// The VAT rates, drive charge and rounding both kinds of demo orders are made with.
namespace brxserver::demo {

inline constexpr double FullRate = 25;
inline constexpr double HalfRate = 15;
inline constexpr double DriveCharge = 49;

inline double round2(double value)
{
    return std::round(value * 100) / 100;
}

// The amount without VAT of a gross amount at the rate.
inline double net(double gross, double rate)
{
    return round2(gross * 100 / (100 + rate));
}

} // namespace brxserver::demo
