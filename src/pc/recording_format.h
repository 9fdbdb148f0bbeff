// The recording file: a header with what decides a run besides its input, the journal of the
// run's inputs and waits with their PC times, and a trailer with how and where the run ended
// and a hash of its final state. docs/recording-format.md gives the byte layout; this is the
// one place that reads and writes it. Little-endian throughout; times are deltas in varints.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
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
// format version, naming the first fault and its byte offset. Holds every entry: for bytes
// already in memory (tests, tools); a replay reads its file as it goes (below).
ParsedRecording parseRecording(std::span<const uint8_t> bytes);

// Where a recording's bytes are read from: its file, or bytes in memory. A replay reads the
// entries again as it reaches them, so that it holds a window of the file, not the file.
class ByteSource {
public:
    virtual ~ByteSource() = default;
    // Fills `into` from `offset` on, short only where the bytes end (0 past the end); none
    // when they cannot be read.
    virtual std::optional<size_t> read(uint64_t offset, std::span<uint8_t> into) = 0;
};

// Bytes in memory, which the caller keeps.
class SpanSource final : public ByteSource {
public:
    explicit SpanSource(std::span<const uint8_t> bytes) : bytes_(bytes) {}
    std::optional<size_t> read(uint64_t offset, std::span<uint8_t> into) override;

private:
    std::span<const uint8_t> bytes_;
};

// What one pass over a whole recording finds besides its entries: all that a replay needs
// before it reads them again.
struct Outline {
    Header header;
    uint64_t entriesOffset = 0;      // where the first entry begins
    std::optional<uint64_t> markUs;  // the first mark's time
    uint64_t lastUs = 0;             // where the last entry but a mark ends (a wait: where it went on)
    std::optional<Trailer> trailer;
};

struct CheckedRecording {
    std::optional<Outline> outline;
    std::string error;  // what is wrong, when there is no outline
};

// Reads the whole recording in `source` through a window of a few KiB, refusing it as
// parseRecording does; `eachEntry`, when given, sees every entry on the way.
CheckedRecording checkRecording(ByteSource& source, const std::function<void(const Entry&)>& eachEntry = {});

// The entries and the trailer after the header, one at a time, from a window of the source
// that moves on as they are read.
class EntryStream {
public:
    enum class Item { Entry, Trailer, End, Fault };

    EntryStream(ByteSource& source, uint64_t offset) : source_(&source), windowOffset_(offset) {}

    // The next entry or the trailer, the end after the last entry, or the first fault; once
    // at the trailer, the end or a fault, the same again.
    Item next();
    const Entry& entry() const { return entry_; }
    const Trailer& trailer() const { return trailer_; }
    const std::string& error() const { return error_; }

private:
    // Has at least the longest entry's bytes in the window from `at_`, or all that are left;
    // false when the source cannot be read.
    bool fill() { return sourceEnded_ || size_ - at_ >= kLongestEntryBytes || refill(); }
    bool refill();
    Item fault(std::string what);

    static constexpr size_t kWindowBytes = 16 << 10;
    ByteSource* source_;
    uint64_t windowOffset_ = 0;  // where window_[0] stands in the source
    size_t size_ = 0;
    size_t at_ = 0;
    bool sourceEnded_ = false;
    uint64_t timeUs_ = 0;
    std::optional<Item> last_;  // the trailer, the end or the fault, once reached
    Entry entry_;
    Trailer trailer_;
    std::string error_;
    std::array<uint8_t, kWindowBytes> window_{};
};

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
