// Files that live in the PC's memory instead of on the disk: a replay runs the game on the
// high-score file the recording began with, and whatever the game saves stays here, so a
// replay never reads or writes the player's own files. Only the names given to keep() live
// here; the program's other files (its title picture) are read from the disk as ever. The streams are ordinary C
// streams, so the game reads and writes them with the C library as it does files on the disk.
#pragma once

#include <cstdint>
#include <cstdio>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace pc {

class MemoryFiles {
public:
    MemoryFiles() = default;
    MemoryFiles(const MemoryFiles&) = delete;
    MemoryFiles& operator=(const MemoryFiles&) = delete;

    // `name` lives here from now on, absent until written (or put).
    void keep(const std::string& name) { kept_.insert(name); }
    bool keeps(const std::string& name) const { return kept_.contains(name); }
    void put(const std::string& name, std::vector<uint8_t> bytes) { files_[name] = std::move(bytes); }
    std::optional<std::vector<uint8_t>> contents(const std::string& name) const;

    // As std::fopen with mode "rb", "wb" or "wbx"; a written file takes its bytes when closed.
    // Null with errno set when the file is missing (reading), exists ("x") or the mode is
    // another.
    std::FILE* open(const std::string& name, const char* mode);
    // As std::remove and std::rename; false with errno set when the file is missing.
    bool remove(const std::string& name);
    bool rename(const std::string& from, const std::string& to);

private:
    friend struct MemoryStream;
    std::set<std::string> kept_;
    std::map<std::string, std::vector<uint8_t>> files_;
};

}  // namespace pc
