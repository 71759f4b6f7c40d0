#pragma once
// Real time for the window loop, and a wait that paces frames to a target rate.
#include <cstdint>

namespace Ticker {
double NowSeconds();
void SleepSeconds(double s);
}  // namespace Ticker
