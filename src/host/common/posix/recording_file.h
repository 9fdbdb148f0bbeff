// Recording files on the disk, for the hosts' launches: a recording read whole and checked
// before anything runs, handed to the run's journal, and the high-score file's bytes for a
// recording's header.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "host/common/run_journal.h"
#include "pc/recording_format.h"

namespace host {

// Larger than any game anyone plays (a ten-minute game takes a few hundred KiB).
constexpr size_t kLargestRecordingBytes = size_t{256} << 20;

// The recording at `path`, or none after a message on `errors` naming the file and the fault.
std::optional<pc::recording::Recording> loadRecording(const std::string& path, std::ostream& errors);

// Reads the recording at `path` for `journal` to replay; false after a message on `errors`.
bool loadReplay(RunJournal& journal, const std::string& path, std::ostream& errors);

// The file's bytes, none when it cannot be opened or holds more than `largest`.
std::optional<std::vector<uint8_t>> readSmallFile(const std::string& path, size_t largest);

}  // namespace host
