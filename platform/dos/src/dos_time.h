#pragma once
// Host time stamps as DOS packed date and time (local time, 2-second steps).
#include <cstdint>
#include <ctime>

#include "platform/dos/clock.h"

namespace plat::dos::detail {

LocalTime localTimeFromHost(std::time_t seconds, int millisecond = 0);
void dosStampFromHost(std::time_t seconds, std::uint16_t& date, std::uint16_t& time);

}  // namespace plat::dos::detail
