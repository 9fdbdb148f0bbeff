/*
 * Passes events through a ring whose head and tail count up without wrapping to the array: their
 * difference is the fill, and the remainder by kCapacity picks the slot.
 */
#include "host/sdl/speaker_queue.h"

namespace host::sdl {

uint64_t SpeakerQueue::pack(const SpeakerEvent& event)
{
    // The added 1 keeps off with divisor 0 apart from the empty mark 0; the time is not kept.
    return ((static_cast<uint64_t>(event.on) << 32) | event.divisor) + 1;
}

void SpeakerQueue::push(const SpeakerEvent& event)
{
    const size_t tail = tail_.load(std::memory_order_relaxed);
    if (tail - head_.load(std::memory_order_acquire) == kCapacity) {
        overflow_.store(pack(event), std::memory_order_release);
        return;
    }
    events_[tail % kCapacity] = event;
    // Released after the event is written, so a consumer that sees the new tail also sees the
    // event.
    tail_.store(tail + 1, std::memory_order_release);
}

std::optional<SpeakerEvent> SpeakerQueue::front() const
{
    const size_t head = head_.load(std::memory_order_relaxed);
    if (head == tail_.load(std::memory_order_acquire)) {
        return std::nullopt;
    }
    return events_[head % kCapacity];
}

bool SpeakerQueue::pending() const
{
    return head_.load(std::memory_order_relaxed) != tail_.load(std::memory_order_acquire) ||
           overflow_.load(std::memory_order_acquire) != 0;
}

// To be called only after front() gave an event: on an empty queue this would move head past tail.
void SpeakerQueue::pop() { head_.store(head_.load(std::memory_order_relaxed) + 1, std::memory_order_release); }

std::optional<SpeakerEvent> SpeakerQueue::takeOverflow()
{
    const uint64_t packed = overflow_.exchange(0, std::memory_order_acq_rel);
    if (packed == 0) {
        return std::nullopt;
    }
    const uint64_t state = packed - 1;
    SpeakerEvent event;
    event.on = (state >> 32) != 0;
    event.divisor = static_cast<uint32_t>(state & 0xFFFFFFFFu);
    return event;
}

}  // namespace host::sdl
