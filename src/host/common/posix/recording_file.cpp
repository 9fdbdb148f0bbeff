#include "host/common/posix/recording_file.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <utility>

namespace host {

namespace {

enum class Read { Whole, Missing, TooLarge, Failed };

Read readWhole(const std::string& path, size_t largest, std::vector<uint8_t>& bytes)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) return Read::Missing;
    bytes.resize(largest + 1);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (in.bad()) return Read::Failed;
    if (static_cast<size_t>(in.gcount()) > largest) return Read::TooLarge;
    bytes.resize(static_cast<size_t>(in.gcount()));
    return Read::Whole;
}

}  // namespace

std::optional<pc::recording::Recording> loadRecording(const std::string& path, std::ostream& errors)
{
    std::vector<uint8_t> bytes;
    switch (readWhole(path, kLargestRecordingBytes, bytes)) {
    case Read::Missing:
        errors << "tangleroo: cannot read the recording '" << path << "': " << std::strerror(errno) << "\n";
        return std::nullopt;
    case Read::Failed: errors << "tangleroo: cannot read the recording '" << path << "'\n"; return std::nullopt;
    case Read::TooLarge:
        errors << "tangleroo: the recording '" << path << "' is larger than 256 MiB\n";
        return std::nullopt;
    case Read::Whole: break;
    }
    pc::recording::ParsedRecording parsed = pc::recording::parseRecording(bytes);
    if (!parsed.recording) {
        errors << "tangleroo: the recording '" << path << "' is refused: " << parsed.error << "\n";
        return std::nullopt;
    }
    return std::move(parsed.recording);
}

bool loadReplay(RunJournal& journal, const std::string& path, std::ostream& errors)
{
    std::optional<pc::recording::Recording> recording = loadRecording(path, errors);
    if (!recording) return false;
    journal.replay(std::move(*recording), path);
    return true;
}

std::optional<std::vector<uint8_t>> readSmallFile(const std::string& path, size_t largest)
{
    std::vector<uint8_t> bytes;
    if (readWhole(path, largest, bytes) != Read::Whole) return std::nullopt;
    return bytes;
}

}  // namespace host
