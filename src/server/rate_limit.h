// How many runs one client address may submit: a bucket of `burst` submissions per address
// that fills again at `perMinute` a minute. The addresses are those the server's socket sees;
// behind a proxy that is the proxy's own, and the limit is then the proxy's to keep.
#pragma once

#include <chrono>
#include <cstddef>
#include <mutex>
#include <string>
#include <unordered_map>

namespace scores {

class RateLimit {
public:
    using Clock = std::chrono::steady_clock;

    RateLimit(double perMinute, double burst) : perMinute_(perMinute), burst_(burst) {}

    // Takes one submission from `address`'s bucket at `now`; false when it is empty.
    bool take(const std::string& address, Clock::time_point now);

private:
    struct Bucket {
        double tokens = 0;
        Clock::time_point filled;
    };
    // The map never grows past this many addresses: full buckets are dropped first.
    static constexpr size_t kMostAddresses = 100000;

    void forgetFull(Clock::time_point now);

    double perMinute_;
    double burst_;
    std::mutex lock_;
    std::unordered_map<std::string, Bucket> buckets_;
};

}  // namespace scores
