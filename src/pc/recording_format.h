// The recording file: a header with what decides a run besides its input, the journal of the
// run's inputs and waits with their PC times, and a trailer with how and where the run ended
// and a hash of its final state. docs/recording-format.md gives the byte layout; this is the
// one place that reads and writes it. Little-endian throughout; times are deltas in varints.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "pc/input_event.h"

namespace pc::recording {

constexpr std::array<uint8_t, 8> kMagic = {'T', 'N', 'G', 'L', 'D', 'E', 'M', 'O'};
constexpr uint16_t kFormatVersion = 1;
constexpr size_t kLongestProgramVersion = 64;
// The high-score file is 380 bytes; anything far larger is not one, and is not carried.
constexpr size_t kLargestHighScoreFile = 65536;
// About 31 years of PC time, as for --max-ms: keeps every sum of times far from overflowing.
constexpr uint64_t kLongestRunUs = 1000000000000000;
// No entry or trailer takes more bytes than this.
constexpr size_t kLongestEntryBytes = 40;

struct Header {
    std::string programVersion;
    int64_t epochSeconds = 0;
    bool mouseInstalled = true;
    // The high-score file as it was when the run began; none when there was none.
    std::optional<std::vector<uint8_t>> highScoreFile;

    friend bool operator==(const Header&, const Header&) = default;
};

struct Entry {
    enum class Kind : uint8_t {
        Input,  // `event`, taken at `timeUs`
        Idle,   // a wait for input began at `timeUs` and went on at `resumeUs`
        // Where the player asked for the recording: a replay in the window shows it from here.
        // It takes the time of the entry before it and leaves the times after it alone.
        Mark,
    };
    Kind kind = Kind::Input;
    uint64_t timeUs = 0;
    uint64_t resumeUs = 0;
    InputEvent event;

    friend bool operator==(const Entry&, const Entry&) = default;
};

enum class Ending : uint8_t {
    ProgramEnded = 0,      // the program ended by itself, with `status`
    ClosedAtDeadline = 1,  // the host closed it at a deadline (the window closed, the script ran out)
    ClosedWhileIdle = 2,   // the host closed it while it waited for input
};

struct Trailer {
    uint64_t finalUs = 0;
    Ending ending = Ending::ProgramEnded;
    int32_t status = 0;
    uint64_t stateHash = 0;

    friend bool operator==(const Trailer&, const Trailer&) = default;
};

struct Recording {
    Header header;
    std::vector<Entry> entries;
    std::optional<Trailer> trailer;  // none when the run was cut short (a crash)
};

struct ParsedRecording {
    std::optional<Recording> recording;
    std::string error;  // what is wrong, when there is no recording
};

// A pure function of the bytes: refuses anything that is not a whole, valid recording of this
// format version, naming the first fault and its byte offset.
ParsedRecording parseRecording(std::span<const uint8_t> bytes);

void appendHeader(std::vector<uint8_t>& out, const Header& header);

// Entries are written as the run goes; each is coded against the time of the one before.
class EntryEncoder {
public:
    // The bytes of `entry` into `out` (at least kLongestEntryBytes); returns how many.
    size_t encode(const Entry& entry, uint8_t* out);
    size_t encodeTrailer(const Trailer& trailer, uint8_t* out);
    // A mark is the same wherever it stands, and changes no encoder's time.
    static size_t encodeMark(uint8_t* out);
    uint64_t lastUs() const { return lastUs_; }

private:
    size_t encodeTime(uint64_t timeUs, uint8_t kind, uint8_t* out);
    uint64_t lastUs_ = 0;
};

// The bytes of a whole recording, which parseRecording takes back as they were (a Recorder
// writes the same bytes as the run goes).
std::vector<uint8_t> encodeRecording(const Recording& recording);

}  // namespace pc::recording
