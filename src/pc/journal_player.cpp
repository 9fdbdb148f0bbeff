/*
 * Feeds a recording's inputs and waits back into a running Machine and ends the program where the
 * two part. One entry is read ahead into next_: sync() takes the inputs due at a deadline, idle()
 * takes a wait and the inputs at its end, and both call advance() for the next. deadline() looks
 * further along so that the host stops where the player must act. After the run, verify() compares
 * the end reached with the trailer.
 */
#include "pc/journal_player.h"

#include <algorithm>
#include <utility>

#include "pc/machine.h"
#include "pc/state_hash.h"

namespace pc {

using recording::Ending;
using recording::Entry;

// The three digits are cut out one by one so that leading zeros stay: 7005 gives 7, then 0, 0 and
// 5, so 7.005 ms.
std::string formatPcTime(uint64_t us)
{
    const char fraction[4] = {static_cast<char>('0' + us / 100 % 10), static_cast<char>('0' + us / 10 % 10),
                              static_cast<char>('0' + us % 10), '\0'};
    return std::to_string(us / 1000) + "." + fraction + " ms";
}

// stream_ reads the member outline_, declared before it and so already filled, as the parameter
// has been moved from.
JournalPlayer::JournalPlayer(recording::ByteSource& source, recording::Outline outline)
    : outline_(std::move(outline)), stream_(source, outline_.entriesOffset)
{
    advance();
}

// Nothing is thrown here: a fault only leaves next_ empty and changed_ set, so inputs read before
// it are still played.
void JournalPlayer::advance()
{
    next_.reset();
    for (;;) {
        switch (stream_.next()) {
        case recording::EntryStream::Item::Entry:
            if (stream_.entry().kind == Entry::Kind::Mark) continue;
            next_ = stream_.entry();
            return;
        case recording::EntryStream::Item::Trailer:
            if (stream_.trailer() != outline_.trailer) changed_ = "its trailer is another";
            return;
        case recording::EntryStream::Item::End:
            if (outline_.trailer) changed_ = "it ends before its trailer";
            return;
        case recording::EntryStream::Item::Fault: changed_ = stream_.error(); return;
        }
    }
}

void JournalPlayer::leave(uint64_t atUs, const std::string& why)
{
    failure_ = "the recorded inputs could not be delivered from PC time " + formatPcTime(atUs) + " on: " + why;
    throw ProgramExit{1};
}

void JournalPlayer::leaveIfChanged(uint64_t atUs)
{
    if (!changed_.empty()) leave(atUs, "the recording's file changed while it was replayed (" + changed_ + ")");
}

// ended_ tells verify() that the player closed the run, since status 0 could also be the program's
// own.
void JournalPlayer::end()
{
    ended_ = true;
    throw ProgramExit{0};
}

void JournalPlayer::sync(Machine& machine, uint64_t nowUs)
{
    while (next_) {
        const Entry& entry = *next_;
        if (entry.timeUs > nowUs) return;
        if (entry.kind == Entry::Kind::Idle) {
            // A wait that begins now belongs to idle(), and the entries behind it must stay until
            // the program asks for input.
            if (entry.timeUs == nowUs) return;
            leave(entry.timeUs, "the program waited for input there in the recording, not in the replay");
        }
        if (entry.timeUs < nowUs) leave(entry.timeUs, "the replay did not stop there");
        machine.deliver(entry.event);
        advance();
    }
    // Comes before the tests of the end, or a file cut short meanwhile would pass for a recording
    // that ended here.
    leaveIfChanged(nowUs);
    const std::optional<recording::Trailer>& trailer = outline_.trailer;
    if (!trailer) {
        if (nowUs > outline_.lastUs) end();
        return;
    }
    if (trailer->ending == Ending::ClosedAtDeadline && nowUs == trailer->finalUs) end();
    // A program that ended itself at 900 raises no failure at 900, where it may still be about to
    // end, only from 901 on.
    if (nowUs > trailer->finalUs) {
        leave(trailer->finalUs, trailer->ending == Ending::ProgramEnded
                                    ? "the program ended there in the recording and went on in the replay"
                                    : "the recording ends there and the replay went on");
    }
}

bool JournalPlayer::idleDueAt(uint64_t nowUs) const
{
    return next_ && next_->kind == Entry::Kind::Idle && next_->timeUs == nowUs;
}

// Later than nowUs on each path, as a deadline must be: with finalUs 900 and ClosedAtDeadline it
// gives 900 at 700, but 901 at 900.
uint64_t JournalPlayer::endCheckUs(uint64_t nowUs) const
{
    const std::optional<recording::Trailer>& trailer = outline_.trailer;
    if (!trailer) return std::max(nowUs, outline_.lastUs) + 1;
    // One past a program's own end: the replay is found to go on there.
    const uint64_t endUs = trailer->finalUs + (trailer->ending == Ending::ProgramEnded ? 1 : 0);
    return endUs > nowUs ? endUs : nowUs + 1;
}

// With nowUs 100 and the entries wait 100 to 100, input 100, input 250, the first two hold nothing
// later than now and the answer is 250.
uint64_t JournalPlayer::nextCheckUs(uint64_t nowUs) const
{
    const auto checkAt = [nowUs](const Entry& entry) -> std::optional<uint64_t> {
        if (entry.timeUs > nowUs) return entry.timeUs;
        // A wait at this moment, and the inputs it brought: the next check is where it ends.
        if (entry.kind == Entry::Kind::Idle && entry.resumeUs > nowUs) return entry.resumeUs;
        return std::nullopt;
    };
    if (!next_) return endCheckUs(nowUs);
    if (const std::optional<uint64_t> check = checkAt(*next_)) return *check;
    // Waits that went on at once, and their inputs, all at this moment: looked through on a
    // copy of the stream, which leaves them to be taken in their turn.
    recording::EntryStream ahead = stream_;
    while (ahead.next() == recording::EntryStream::Item::Entry) {
        if (ahead.entry().kind == Entry::Kind::Mark) continue;
        if (const std::optional<uint64_t> check = checkAt(ahead.entry())) return *check;
    }
    return endCheckUs(nowUs);
}

// A wait due now overrides wantedUs: for a wait from 100 to 400 and wantedUs 150 the result is
// 400. Elsewhere the earlier of the two wins.
uint64_t JournalPlayer::deadline(uint64_t nowUs, uint64_t wantedUs) const
{
    const uint64_t check = nextCheckUs(nowUs);
    return idleDueAt(nowUs) ? check : std::min(wantedUs, check);
}

uint64_t JournalPlayer::idleEndUs(uint64_t nowUs) const { return idleDueAt(nowUs) ? next_->resumeUs : nowUs; }

uint64_t JournalPlayer::idle(Machine& machine, uint64_t nowUs)
{
    if (!next_) {
        leaveIfChanged(nowUs);
        const std::optional<recording::Trailer>& trailer = outline_.trailer;
        if (!trailer || (trailer->ending == Ending::ClosedWhileIdle && trailer->finalUs == nowUs)) end();
        leave(nowUs, "the program waited for input there in the replay, after the recording's last input");
    }
    if (!idleDueAt(nowUs)) {
        leave(nowUs, "the program waited for input there in the replay, not in the recording (its next entry is at " +
                         formatPcTime(next_->timeUs) + ")");
    }
    // Copied out because advance() replaces the entry.
    const uint64_t resumeUs = next_->resumeUs;
    advance();
    while (next_ && next_->kind == Entry::Kind::Input && next_->timeUs == resumeUs) {
        machine.deliver(next_->event);
        advance();
    }
    return resumeUs;
}

std::string JournalPlayer::verify(const Machine& machine, int status, std::string_view gameState) const
{
    if (!failure_.empty()) return failure_;
    if (!changed_.empty()) return "the recording's file changed while it was replayed (" + changed_ + ")";
    const std::optional<recording::Trailer>& trailer = outline_.trailer;
    if (!trailer)
        return "the recording has no trailer (it was cut short, as a crash leaves it), so it cannot be verified";
    const uint64_t endUs = machine.nowUs();
    if (next_) {
        return "the replay ended at PC time " + formatPcTime(endUs) + " before the recorded input at " +
               formatPcTime(next_->timeUs);
    }
    const bool programEnded = trailer->ending == Ending::ProgramEnded;
    // Exactly one of the two must hold: the program ended the recorded run itself, or the player
    // ended this one. Equal values mean different kinds of ending, even at the same time.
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
