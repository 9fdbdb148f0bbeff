#include "pc/recorder.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "pc/machine.h"
#include "pc/state_hash.h"

namespace pc {

namespace {

// A long session of play fills about this much; more only makes the vector grow.
constexpr size_t kMemoryReserve = 4 << 20;
// More inputs than one wait for input usually brings.
constexpr size_t kIdleInputsReserve = 256;

}  // namespace

Recorder::Recorder(const recording::Header& header, bool keepInMemory) : keepInMemory_(keepInMemory)
{
    recording::appendHeader(header_, header);
    if (keepInMemory_) {
        memory_.reserve(kMemoryReserve);
        memory_ = header_;
    }
    idleInputs_.reserve(kIdleInputsReserve);
}

Recorder::~Recorder()
{
    if (file_ != nullptr) std::fclose(file_);
}

bool Recorder::startFile(const std::string& path, bool fresh, std::string& error)
{
    error.clear();
    std::FILE* file = std::fopen(path.c_str(), fresh ? "wbx" : "wb");
    if (file == nullptr) {
        if (!(fresh && errno == EEXIST)) error = std::strerror(errno);
        return false;
    }
    const std::vector<uint8_t>& start = keepInMemory_ ? memory_ : header_;
    if (std::fwrite(start.data(), 1, start.size(), file) != start.size() || std::fflush(file) != 0) {
        error = std::strerror(errno);
        std::fclose(file);
        std::remove(path.c_str());
        return false;
    }
    file_ = file;
    writeFailed_ = false;
    return true;
}

void Recorder::write(const uint8_t* bytes, size_t size)
{
    if (keepInMemory_) memory_.insert(memory_.end(), bytes, bytes + size);
    if (file_ == nullptr || writeFailed_) return;
    if (std::fwrite(bytes, 1, size, file_) != size || std::fflush(file_) != 0) writeFailed_ = true;
}

void Recorder::emit(const recording::Entry& entry)
{
    uint8_t bytes[recording::kLongestEntryBytes];
    write(bytes, encoder_.encode(entry, bytes));
}

void Recorder::mark(uint64_t nowUs)
{
    // Inside a wait for input the mark follows the wait's own entry, at its end.
    if (idle_) {
        markAfterIdle_ = true;
        return;
    }
    emit({recording::Entry::Kind::Mark, nowUs, 0, {}});
}

void Recorder::input(uint64_t timeUs, const InputEvent& event)
{
    if (idle_) {
        idleInputs_.push_back(event);
        return;
    }
    emit({recording::Entry::Kind::Input, timeUs, 0, event});
}

void Recorder::idleBegins(uint64_t timeUs)
{
    idle_ = true;
    idleSinceUs_ = timeUs;
    idleInputs_.clear();
}

void Recorder::idleEnds(uint64_t resumeUs)
{
    idle_ = false;
    emit({recording::Entry::Kind::Idle, idleSinceUs_, resumeUs, {}});
    if (markAfterIdle_) emit({recording::Entry::Kind::Mark, resumeUs, 0, {}});
    markAfterIdle_ = false;
    for (const InputEvent& event : idleInputs_) emit({recording::Entry::Kind::Input, resumeUs, 0, event});
    idleInputs_.clear();
}

bool Recorder::endFile(const recording::Trailer& trailer, std::string& error)
{
    error.clear();
    if (file_ == nullptr) return true;
    recording::EntryEncoder encoder = encoder_;
    uint8_t bytes[recording::kLongestEntryBytes];
    const size_t size = encoder.encodeTrailer(trailer, bytes);
    bool written = !writeFailed_ && std::fwrite(bytes, 1, size, file_) == size && std::fflush(file_) == 0 &&
                   ::fsync(::fileno(file_)) == 0;
    if (!written) error = writeFailed_ ? "a write failed (is the disk full?)" : std::strerror(errno);
    written = std::fclose(file_) == 0 && written;
    if (!written && error.empty()) error = std::strerror(errno);
    file_ = nullptr;
    return written;
}

bool Recorder::stopFile(const Machine& machine, std::string_view gameState, std::string& error)
{
    const recording::Ending ending = idle_ ? recording::Ending::ClosedWhileIdle : recording::Ending::ClosedAtDeadline;
    return endFile({idle_ ? idleSinceUs_ : machine.nowUs(), ending, 0, stateHash(machine, gameState)}, error);
}

bool Recorder::finishFile(const Machine& machine, int status, std::string_view gameState, std::string& error)
{
    if (machine.endedByHost()) return stopFile(machine, gameState, error);
    return endFile({machine.nowUs(), recording::Ending::ProgramEnded, status, stateHash(machine, gameState)}, error);
}

}  // namespace pc
