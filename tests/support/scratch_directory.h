// A fresh empty directory of the test's own under the system's temporary directory, removed
// with everything in it (made writable first) when the object goes.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace tangleroo::testing {

// A new, empty directory under the system's temporary directory with a name no other test or
// test run can share, which the caller removes; throws std::runtime_error when none can be made.
std::filesystem::path makeTemporaryDirectory(std::string_view prefix);

class ScratchDirectory {
public:
    explicit ScratchDirectory(std::string_view prefix = "tangleroo-test");
    ~ScratchDirectory();
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::filesystem::path& relative) const { return path_ / relative; }
    // The names in the directory, sorted.
    std::vector<std::string> entries() const;

private:
    std::filesystem::path path_;
};

// A scratch directory that is also the current directory while the object lives, for tests
// of the files the game keeps in its current directory.
class CurrentScratchDirectory : public ScratchDirectory {
public:
    CurrentScratchDirectory();
    ~CurrentScratchDirectory();

private:
    std::filesystem::path previous_;
};

}  // namespace tangleroo::testing
