// Recording files on the disk, for the hosts' launches: a recording checked whole before
// anything runs and then read again by its replay as it goes, so that a replay of any length
// holds only a window of its file; and the high-score file's bytes for a recording's header.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "host/common/run_journal.h"
#include "pc/recording_format.h"

namespace host {

// Larger than any game anyone plays (a ten-minute game takes a few hundred KiB at most); a
// replay's memory does not grow with the file, but checking one takes a moment per 100 MiB.
constexpr uint64_t kLargestRecordingBytes = uint64_t{256} << 20;

// A recording checked whole, and its file kept open for the replay to read again.
struct OpenedRecording {
    std::unique_ptr<pc::recording::ByteSource> source;
    pc::recording::Outline outline;
};

// The recording at `path`, or none after a message on `errors` naming the file and the fault:
// one that is missing, not a regular file, larger than kLargestRecordingBytes or refused by
// pc::recording::checkRecording.
std::optional<OpenedRecording> openRecording(const std::string& path, std::ostream& errors);

// Opens the recording at `path` for `journal` to replay; false after a message on `errors`.
bool loadReplay(RunJournal& journal, const std::string& path, std::ostream& errors);

// The bytes of the regular file at `path`, none when it cannot be read or holds more than
// `largest`.
std::optional<std::vector<uint8_t>> readSmallFile(const std::string& path, size_t largest);

}  // namespace host
