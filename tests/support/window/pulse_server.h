// A sound server of the test's or benchmark's own: PulseAudio with a null sink, which takes
// samples at the pace of real time as a desktop's sound device does, on a private socket.
// While it runs, the program's stream and SDL's pulseaudio driver in this process and its
// children reach it (through PULSE_SERVER) and no other.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>

namespace tangleroo::testing {

class PulseServer {
public:
    // Starts PulseAudio; throws std::runtime_error saying what is missing when it cannot. A
    // server that suspends its sink when idle (as a desktop's does: no stream playing for
    // five seconds, whether none is there or every one is corked) stops its own wake-ups too.
    explicit PulseServer(bool suspendWhenIdle = false);
    ~PulseServer();
    PulseServer(const PulseServer&) = delete;
    PulseServer& operator=(const PulseServer&) = delete;

    // The times a stream ran dry so far, by the server's own account (the first sound of a
    // stream that starts and stops counts too).
    int underruns() const;
    // How long the samples queued for the first playing stream will take to be heard, by the
    // server's own account (its buffer and its sink's latency, through pactl); negative when
    // no stream plays.
    double queuedMs() const;
    // Whether the first stream is corked, by the server's account; nothing when no stream is
    // there.
    std::optional<bool> corked() const;
    // The server's process, whose processor time counts beside the program's.
    pid_t pid() const { return server_; }

private:
    std::filesystem::path directory_;
    std::string address_;
    pid_t server_ = -1;
};

}  // namespace tangleroo::testing
