/*
 * Writes a recording as a header, encoded entries and a closing trailer, to up to two files and,
 * if asked, a journal in memory. Entries are encoded once in emit() and the same bytes go to each
 * destination. Between idleBegins() and idleEnds() inputs are held back, because the entry for the
 * wait has to come before them and needs its end time. Trailers are made with a copy of the
 * encoder, so one file can end while the recording goes on.
 */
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
    // Files still open here are closed without a trailer; stopFile() or finishFiles() must run
    // first to end them properly.
    for (std::FILE* file : files_) {
        if (file != nullptr) std::fclose(file);
    }
}

bool Recorder::startFile(File which, const std::string& path, bool fresh, std::string& error)
{
    error.clear();
    std::FILE* file = std::fopen(path.c_str(), fresh ? "wbx" : "wb");
    if (file == nullptr) {
        // False with an empty error tells the caller that the name is already taken, so it can try
        // another; other failures carry a message.
        if (!(fresh && errno == EEXIST)) error = std::strerror(errno);
        return false;
    }
    // With the journal in memory, a file started in mid-session receives everything recorded so
    // far. Without it, the file begins with the header alone.
    const std::vector<uint8_t>& start = keepInMemory_ ? memory_ : header_;
    if (std::fwrite(start.data(), 1, start.size(), file) != start.size() || std::fflush(file) != 0) {
        error = std::strerror(errno);
        std::fclose(file);
        std::remove(path.c_str());
        return false;
    }
    files_[index(which)] = file;
    writeFailed_[index(which)] = false;
    return true;
}

void Recorder::write(const uint8_t* bytes, size_t size)
{
    if (keepInMemory_) memory_.insert(memory_.end(), bytes, bytes + size);
    for (size_t i = 0; i < 2; ++i) {
        if (files_[i] == nullptr || writeFailed_[i]) continue;
        // The failure flag stays set, so no later entry is appended after a gap. Flushing each
        // time hands the bytes to the system at once.
        if (std::fwrite(bytes, 1, size, files_[i]) != size || std::fflush(files_[i]) != 0) writeFailed_[i] = true;
    }
}

void Recorder::emit(const recording::Entry& entry)
{
    uint8_t bytes[recording::kLongestEntryBytes];
    write(bytes, encoder_.encode(entry, bytes));
}

void Recorder::mark()
{
    // Inside a wait for input the mark follows the wait's own entry, at its end.
    if (idle_) {
        // This is a flag and not a count: several marks during one wait become a single mark.
        markAfterIdle_ = true;
        return;
    }
    writeMark();
}

void Recorder::writeMark()
{
    // Only the record key's file: the journal in memory and the other file go on without it.
    std::FILE* file = files_[index(File::RecordKey)];
    uint8_t bytes[recording::kLongestEntryBytes];
    // Encoding a mark does not involve encoder_, so a mark in one file leaves the later entries
    // valid for all destinations.
    const size_t size = recording::EntryEncoder::encodeMark(bytes);
    if (file != nullptr && !writeFailed_[index(File::RecordKey)] &&
        (std::fwrite(bytes, 1, size, file) != size || std::fflush(file) != 0)) {
        writeFailed_[index(File::RecordKey)] = true;
    }
}

void Recorder::input(uint64_t timeUs, const InputEvent& event)
{
    if (idle_) {
        // The event's own time is dropped; idleEnds() gives it the time of resumption.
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

// The order of writing matters: the wait, its inputs, then the mark. A wait from 1000 to 5000 with
// two keys gives an Idle entry (1000, 5000), two Input entries at 5000, and the mark if one was
// asked for.
void Recorder::idleEnds(uint64_t resumeUs)
{
    idle_ = false;
    emit({recording::Entry::Kind::Idle, idleSinceUs_, resumeUs, {}});
    for (const InputEvent& event : idleInputs_) emit({recording::Entry::Kind::Input, resumeUs, 0, event});
    if (markAfterIdle_) writeMark();
    markAfterIdle_ = false;
    idleInputs_.clear();
}

bool Recorder::endFile(size_t which, const recording::Trailer& trailer, std::string& error)
{
    // A reference to the slot, so that setting it to null below keeps the destructor from closing
    // the file twice.
    std::FILE*& file = files_[which];
    if (file == nullptr) return true;
    recording::EntryEncoder encoder = encoder_;
    uint8_t bytes[recording::kLongestEntryBytes];
    const size_t size = encoder.encodeTrailer(trailer, bytes);
    // A file with an earlier failure gets no trailer. fsync follows fflush because flushing only
    // moves the bytes from the C library to the system.
    bool written = !writeFailed_[which] && std::fwrite(bytes, 1, size, file) == size && std::fflush(file) == 0 &&
                   ::fsync(::fileno(file)) == 0;
    if (!written) error = writeFailed_[which] ? "a write failed (is the disk full?)" : std::strerror(errno);
    // fclose stands first in the condition so that it runs even when writing failed.
    written = std::fclose(file) == 0 && written;
    if (!written && error.empty()) error = std::strerror(errno);
    file = nullptr;
    return written;
}

recording::Trailer Recorder::trailerNow(const Machine& machine, std::string_view gameState) const
{
    // During a wait the trailer carries the time the wait began, since neither its entry nor the
    // held inputs have been written yet.
    const recording::Ending ending = idle_ ? recording::Ending::ClosedWhileIdle : recording::Ending::ClosedAtDeadline;
    return {idle_ ? idleSinceUs_ : machine.nowUs(), ending, 0, stateHash(machine, gameState)};
}

bool Recorder::stopFile(File which, const Machine& machine, std::string_view gameState, std::string& error)
{
    error.clear();
    return endFile(index(which), trailerNow(machine, gameState), error);
}

// Adds the trailer to a copy, so the journal stays open and further snapshots can follow. The
// result is empty when no journal is kept.
std::vector<uint8_t> Recorder::snapshot(const Machine& machine, std::string_view gameState) const
{
    if (!keepInMemory_) return {};
    std::vector<uint8_t> recording = memory_;
    recording::EntryEncoder encoder = encoder_;
    uint8_t bytes[recording::kLongestEntryBytes];
    const size_t size = encoder.encodeTrailer(trailerNow(machine, gameState), bytes);
    recording.insert(recording.end(), bytes, bytes + size);
    return recording;
}

bool Recorder::finishFiles(const Machine& machine, int status, std::string_view gameState, std::string& error)
{
    error.clear();
    const recording::Trailer trailer = machine.endedByHost()
                                           ? trailerNow(machine, gameState)
                                           : recording::Trailer{machine.nowUs(), recording::Ending::ProgramEnded,
                                                                status, stateHash(machine, gameState)};
    bool written = true;
    // endFile() is called before the && so that the second file is ended even if the first one
    // failed.
    for (size_t i = 0; i < 2; ++i) written = endFile(i, trailer, error) && written;
    return written;
}

}  // namespace pc
