#pragma once

// The department whose orders the department-orders window shows.
inline double gDepaKey = 0;
