/*
 * Adds the local zone's current offset to UTC seconds, for example 3600 at UTC+1.
 */
#include "host/common/local_time.h"

#include <ctime>

namespace host {

int64_t localEpochSeconds()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return static_cast<int64_t>(now) + local.tm_gmtoff;
}

}  // namespace host
