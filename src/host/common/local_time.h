// The calendar as DOS keeps it: local time, with no zones.
#pragma once

#include <cstdint>

namespace host {

// The wall clock's seconds now, with the local zone's offset added.
int64_t localEpochSeconds();

}  // namespace host
