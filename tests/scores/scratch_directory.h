// A fresh empty directory that is the current directory for the life of the object, for
// tests of the files the game keeps in its current directory.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace tangleroo::testing {

class ScratchDirectory {
public:
    ScratchDirectory();
    ~ScratchDirectory();
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // The names in the directory, sorted.
    std::vector<std::string> entries() const;

private:
    std::filesystem::path previous_;
    std::filesystem::path path_;
};

std::string readFileBytes(const std::filesystem::path& file);
void writeFileBytes(const std::filesystem::path& file, const std::string& bytes);

}  // namespace tangleroo::testing
