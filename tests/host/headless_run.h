// Runs a small test program of our own on the headless host, in-process, in a fresh
// temporary directory: for tests of the host's script engine without the game.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "support/scratch_directory.h"

namespace tangleroo::testing {

struct HeadlessRun {
    int status = -1;
    std::string errors;
    std::filesystem::path directory;
    uint64_t endUs = 0;
    bool programStarted = false;
};

class HeadlessDirectory {
public:
    const std::filesystem::path& path() const { return directory_.path(); }
    std::string read(const std::string& name) const;

    // Writes the script, then runs `program` under `tangleroo --headless script ARGS` as the
    // launcher would, with relative paths of the script landing in this directory.
    HeadlessRun run(const std::string& script, const std::function<int()>& program,
                    const std::vector<std::string>& args = {}, const std::function<std::string()>& gameState = {});

private:
    ScratchDirectory directory_{"tangleroo-headless"};
};

}  // namespace tangleroo::testing
