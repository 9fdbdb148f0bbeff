// The one way the tests wait: on a condition of the program's state (a picture, a file, a
// message, the process's end), polled every few milliseconds. The timeout is generous and
// only decides how long a failure takes to show; a loaded machine never meets it.
#pragma once

#include <chrono>
#include <functional>
#include <thread>

namespace tangleroo::testing {

inline constexpr std::chrono::milliseconds kPatience = std::chrono::seconds(60);

// Whether `done` came to hold within `timeout`.
inline bool waitUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout = kPatience)
{
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (!done()) {
        if (std::chrono::steady_clock::now() >= end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(3));
    }
    return true;
}

}  // namespace tangleroo::testing
