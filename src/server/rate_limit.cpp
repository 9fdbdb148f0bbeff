#include "server/rate_limit.h"

#include <algorithm>

namespace scores {

bool RateLimit::take(const std::string& address, Clock::time_point now)
{
    std::lock_guard guard(lock_);
    if (buckets_.size() >= kMostAddresses) forgetFull(now);
    auto [found, isNew] = buckets_.try_emplace(address, Bucket{burst_, now});
    Bucket& bucket = found->second;
    const double minutes = std::chrono::duration<double, std::ratio<60>>(now - bucket.filled).count();
    bucket.tokens = std::min(burst_, bucket.tokens + minutes * perMinute_);
    bucket.filled = now;
    if (bucket.tokens < 1) return false;
    bucket.tokens -= 1;
    return true;
}

void RateLimit::forgetFull(Clock::time_point now)
{
    std::erase_if(buckets_, [&](const auto& item) {
        const double minutes = std::chrono::duration<double, std::ratio<60>>(now - item.second.filled).count();
        return item.second.tokens + minutes * perMinute_ >= burst_;
    });
    // Every bucket is still in use (a flood of addresses): they all start again full, so that
    // no flood can grow the map without bound.
    if (buckets_.size() >= kMostAddresses) buckets_.clear();
}

}  // namespace scores
