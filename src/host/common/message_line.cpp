#include "host/common/message_line.h"

#include <algorithm>

namespace host {

void MessageLine::post(MessageSubject subject, std::string text, int64_t nowMs)
{
    shown(nowMs);
    const auto same =
        std::find_if(lines_.begin(), lines_.end(), [&](const Line& line) { return line.subject == subject; });
    if (same != lines_.end()) {
        same->text = std::move(text);
        // The line on show starts its time again, so that its new text is seen whole.
        if (same == lines_.begin()) shownSinceMs_ = nowMs;
        return;
    }
    if (lines_.empty()) shownSinceMs_ = nowMs;
    if (lines_.size() > kMostWaiting) lines_.erase(lines_.begin() + 1);
    lines_.push_back({subject, std::move(text)});
}

std::string_view MessageLine::shown(int64_t nowMs)
{
    if (!lines_.empty() && nowMs - shownSinceMs_ >= kShownMs) {
        lines_.erase(lines_.begin());
        // The next line's time starts when it is first asked for, which is when it is first seen.
        shownSinceMs_ = nowMs;
    }
    return lines_.empty() ? std::string_view() : std::string_view(lines_.front().text);
}

std::optional<int64_t> MessageLine::msUntilChange(int64_t nowMs) const
{
    if (lines_.empty()) return std::nullopt;
    return std::max<int64_t>(shownSinceMs_ + kShownMs - nowMs, 0);
}

}  // namespace host
