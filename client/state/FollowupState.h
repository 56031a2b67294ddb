#pragma once

// The department whose orders the department-orders window shows.
inline double gDepaKey = 0;

// The order a child window works on: the order display, the driver change, the extra discount.
inline double gOrderKey = 0;
