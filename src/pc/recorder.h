// Writes the journal of a run as a recording (pc/recording_format.h) while the run goes: each
// entry reaches the file at once, flushed, so a crash or a closed window leaves every input up
// to that moment. Inputs that arrive while the program waits for input take effect when the
// wait ends, so they are written after the wait, at the time it ended.
//
// The window keeps the journal in memory from the start as well, so that a recording begun
// mid-run with the record key still holds everything that decides the run: a replay runs the
// whole journal and shows it from the mark where the key was pressed.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "pc/journal.h"
#include "pc/recording_format.h"

namespace pc {

class Machine;

class Recorder final : public Journal {
public:
    Recorder(const recording::Header& header, bool keepInMemory);
    ~Recorder() override;
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;

    // A recording may go to two files at once: the one the command line names, written from
    // the start, and the one the record key starts and stops.
    enum class File { CommandLine, RecordKey };

    // Starts the file at `path` with the journal so far. With `fresh`, a file of that name
    // must not exist yet (false then, with `error` empty). Otherwise false with the reason.
    bool startFile(File which, const std::string& path, bool fresh, std::string& error);
    bool writingFile(File which) const { return files_[index(which)] != nullptr; }
    // Marks the present moment in the record key's file.
    void mark();
    // Ends the file mid-run, as if the program had been closed now.
    bool stopFile(File which, const Machine& machine, std::string_view gameState, std::string& error);
    // The whole journal so far as a finished recording, as if the program had been closed now:
    // what the window submits to the score server when a game ends. Needs the journal kept in
    // memory (empty without it).
    std::vector<uint8_t> snapshot(const Machine& machine, std::string_view gameState) const;
    // Ends the files once the program has ended with `status`.
    bool finishFiles(const Machine& machine, int status, std::string_view gameState, std::string& error);

    void input(uint64_t timeUs, const InputEvent& event) override;
    void idleBegins(uint64_t timeUs) override;
    void idleEnds(uint64_t resumeUs) override;

private:
    void emit(const recording::Entry& entry);
    void writeMark();
    void write(const uint8_t* bytes, size_t size);
    bool endFile(size_t which, const recording::Trailer& trailer, std::string& error);
    recording::Trailer trailerNow(const Machine& machine, std::string_view gameState) const;
    static size_t index(File which) { return which == File::CommandLine ? 0 : 1; }

    bool keepInMemory_ = false;
    std::vector<uint8_t> header_;
    std::vector<uint8_t> memory_;
    std::FILE* files_[2] = {nullptr, nullptr};
    bool writeFailed_[2] = {false, false};
    recording::EntryEncoder encoder_;
    bool idle_ = false;
    uint64_t idleSinceUs_ = 0;
    std::vector<InputEvent> idleInputs_;
    bool markAfterIdle_ = false;
};

}  // namespace pc
