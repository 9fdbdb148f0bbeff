// Speaker changes on their way from the game's thread to the audio callback: a lock-free
// queue with one producer and one consumer, so that neither side ever waits for the other.
// Should the callback stop draining for long enough that the queue fills, the newest state
// is kept aside and the callback takes it up once it catches up, so a tone cannot stick.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <optional>

namespace host::sdl {

struct SpeakerEvent {
    uint64_t timeUs = 0;  // PC time of the change
    uint32_t divisor = 65536;
    bool on = false;
};

class SpeakerQueue {
public:
    static constexpr size_t kCapacity = 4096;

    // The game's thread.
    void push(const SpeakerEvent& event);

    // The audio callback.
    std::optional<SpeakerEvent> front() const;
    void pop();
    // The state that was pushed while the queue was full, once.
    std::optional<SpeakerEvent> takeOverflow();
    // Whether anything waits to be taken.
    bool pending() const;

private:
    static uint64_t pack(const SpeakerEvent& event);

    std::array<SpeakerEvent, kCapacity> events_{};
    std::atomic<size_t> head_{0};        // next to read, written by the consumer
    std::atomic<size_t> tail_{0};        // next to write, written by the producer
    std::atomic<uint64_t> overflow_{0};  // packed state + 1; 0 while none
};

}  // namespace host::sdl
