// The check of a submitted run: its recording replayed by the program itself
// (`tangleroo --headless --replay FILE --verify --account FILE`) in a child process, in a
// temporary directory of its own, with limits on its processor time, its memory, the bytes it
// may write and the PC time the replay may take. The limits are set by util-linux's prlimit(1)
// as an exec wrapper, so they hold from the child's first instruction, and the child is
// started with posix_spawn: the server's threads never fork. The child's environment is a
// few fixed variables: nothing of the server's (a database password) reaches it.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace scores {

struct CheckLimits {
    int cpuSeconds = 30;
    // 0: no limit on the address space (a sanitizer's build reserves terabytes of it).
    uint64_t memoryBytes = 1024ull << 20;
    uint64_t writeBytes = 1 << 20;
    // The longest run a recording may claim, in PC time.
    uint64_t longestRunMs = 3 * 3600 * 1000;
    std::chrono::seconds wallTime{60};
};

struct CheckSetup {
    std::string program;  // the tangleroo to replay with
    std::string prlimit;  // util-linux's prlimit
    // The title picture put beside each replay, for a program that is not installed (a build
    // tree); empty when the program finds its installed one.
    std::string picture;
    CheckLimits limits;
};

struct CheckedGame {
    uint32_t score = 0;
    int level = 0;
    bool defaultOptions = false;
    std::string stateHash;  // of the game's state at its end
};

struct CheckResult {
    enum class Outcome {
        Verified,      // the replay ended as the recording did, in the same state
        NotRecording,  // the program refused the file as a recording
        Refused,       // it is a recording, but it does not verify or claims too much
        Failed,        // the check itself could not be made (the server's fault, not the run's)
    };
    Outcome outcome = Outcome::Failed;
    std::string reason;
    std::vector<CheckedGame> games;
    std::string finalStateHash;
};

CheckResult checkRun(const CheckSetup& setup, const std::string& recording);

// The program's path on PATH (or as given when it holds a slash), when it can be run.
std::optional<std::string> findProgram(const std::string& name);

}  // namespace scores
