#include "pc/journal_player.h"

#include <algorithm>
#include <iterator>

#include "pc/machine.h"
#include "pc/state_hash.h"

namespace pc {

using recording::Ending;
using recording::Entry;

std::string formatPcTime(uint64_t us)
{
    const char fraction[4] = {static_cast<char>('0' + us / 100 % 10), static_cast<char>('0' + us / 10 % 10),
                              static_cast<char>('0' + us % 10), '\0'};
    return std::to_string(us / 1000) + "." + fraction + " ms";
}

JournalPlayer::JournalPlayer(recording::Recording recording) : recording_(std::move(recording))
{
    std::vector<Entry>& entries = recording_.entries;
    const auto mark =
        std::find_if(entries.begin(), entries.end(), [](const Entry& e) { return e.kind == Entry::Kind::Mark; });
    if (mark != entries.end()) markUs_ = mark->timeUs;
    std::erase_if(entries, [](const Entry& e) { return e.kind == Entry::Kind::Mark; });
    if (!entries.empty()) {
        const Entry& last = entries.back();
        lastUs_ = last.kind == Entry::Kind::Idle ? last.resumeUs : last.timeUs;
    }
}

void JournalPlayer::leave(uint64_t atUs, const std::string& why)
{
    failure_ = "the recorded inputs could not be delivered from PC time " + formatPcTime(atUs) + " on: " + why;
    throw ProgramExit{1};
}

void JournalPlayer::end()
{
    ended_ = true;
    throw ProgramExit{0};
}

void JournalPlayer::sync(Machine& machine, uint64_t nowUs)
{
    const std::vector<Entry>& entries = recording_.entries;
    while (next_ < entries.size()) {
        const Entry& entry = entries[next_];
        if (entry.timeUs > nowUs) return;
        if (entry.kind == Entry::Kind::Idle) {
            if (entry.timeUs == nowUs) return;
            leave(entry.timeUs, "the program waited for input there in the recording, not in the replay");
        }
        if (entry.timeUs < nowUs) leave(entry.timeUs, "the replay did not stop there");
        machine.deliver(entry.event);
        ++next_;
    }
    const std::optional<recording::Trailer>& trailer = recording_.trailer;
    if (!trailer) {
        if (nowUs > lastUs_) end();
        return;
    }
    if (trailer->ending == Ending::ClosedAtDeadline && nowUs == trailer->finalUs) end();
    if (nowUs > trailer->finalUs) {
        leave(trailer->finalUs, trailer->ending == Ending::ProgramEnded
                                    ? "the program ended there in the recording and went on in the replay"
                                    : "the recording ends there and the replay went on");
    }
}

bool JournalPlayer::idleDueAt(uint64_t nowUs) const
{
    return next_ < recording_.entries.size() && recording_.entries[next_].kind == Entry::Kind::Idle &&
           recording_.entries[next_].timeUs == nowUs;
}

uint64_t JournalPlayer::endCheckUs(uint64_t nowUs) const
{
    const std::optional<recording::Trailer>& trailer = recording_.trailer;
    if (!trailer) return std::max(nowUs, lastUs_) + 1;
    // One past a program's own end: the replay is found to go on there.
    const uint64_t endUs = trailer->finalUs + (trailer->ending == Ending::ProgramEnded ? 1 : 0);
    return endUs > nowUs ? endUs : nowUs + 1;
}

uint64_t JournalPlayer::nextCheckUs(uint64_t nowUs) const
{
    const std::vector<Entry>& entries = recording_.entries;
    for (size_t i = next_; i < entries.size(); ++i) {
        const Entry& entry = entries[i];
        if (entry.timeUs > nowUs) return entry.timeUs;
        // A wait at this moment, and the inputs it brought: the next check is where it ends.
        if (entry.kind == Entry::Kind::Idle && entry.resumeUs > nowUs) return entry.resumeUs;
    }
    return endCheckUs(nowUs);
}

uint64_t JournalPlayer::deadline(uint64_t nowUs, uint64_t wantedUs) const
{
    const uint64_t check = nextCheckUs(nowUs);
    return idleDueAt(nowUs) ? check : std::min(wantedUs, check);
}

uint64_t JournalPlayer::idleEndUs(uint64_t nowUs) const
{
    return idleDueAt(nowUs) ? recording_.entries[next_].resumeUs : nowUs;
}

uint64_t JournalPlayer::idle(Machine& machine, uint64_t nowUs)
{
    const std::vector<Entry>& entries = recording_.entries;
    if (next_ == entries.size()) {
        const std::optional<recording::Trailer>& trailer = recording_.trailer;
        if (!trailer || (trailer->ending == Ending::ClosedWhileIdle && trailer->finalUs == nowUs)) end();
        leave(nowUs, "the program waited for input there in the replay, after the recording's last input");
    }
    const Entry& entry = entries[next_];
    if (!idleDueAt(nowUs)) {
        leave(nowUs, "the program waited for input there in the replay, not in the recording (its next entry is at " +
                         formatPcTime(entry.timeUs) + ")");
    }
    ++next_;
    while (next_ < entries.size() && entries[next_].kind == Entry::Kind::Input &&
           entries[next_].timeUs == entry.resumeUs) {
        machine.deliver(entries[next_].event);
        ++next_;
    }
    return entry.resumeUs;
}

std::string JournalPlayer::verify(const Machine& machine, int status, std::string_view gameState) const
{
    if (!failure_.empty()) return failure_;
    const std::optional<recording::Trailer>& trailer = recording_.trailer;
    if (!trailer)
        return "the recording has no trailer (it was cut short, as a crash leaves it), so it cannot be verified";
    const uint64_t endUs = machine.nowUs();
    if (next_ < recording_.entries.size()) {
        return "the replay ended at PC time " + formatPcTime(endUs) + " before the recorded input at " +
               formatPcTime(recording_.entries[next_].timeUs);
    }
    const bool programEnded = trailer->ending == Ending::ProgramEnded;
    if (endUs != trailer->finalUs || programEnded == ended_) {
        return "the replay ended at PC time " + formatPcTime(endUs) + ", the recording at " +
               formatPcTime(trailer->finalUs);
    }
    if (programEnded && status != trailer->status) {
        return "the program ended with status " + std::to_string(status) + ", in the recording with " +
               std::to_string(trailer->status);
    }
    if (stateHash(machine, gameState) != trailer->stateHash) {
        return "the final state at PC time " + formatPcTime(endUs) + " differs from the recorded one";
    }
    return {};
}

}  // namespace pc
