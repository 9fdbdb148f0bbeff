/*
 * Moves the whole process into a fresh temporary directory while an object lives, and reads and
 * writes files as raw bytes.
 */
#include "scratch_directory.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "support/temporary_directory.h"

namespace tangleroo::testing {

namespace fs = std::filesystem;

ScratchDirectory::ScratchDirectory() : previous_(fs::current_path()), path_(makeTemporaryDirectory("tangleroo-test"))
{
    fs::current_path(path_);
}

ScratchDirectory::~ScratchDirectory()
{
    // The overloads with an error code do not throw, which a destructor must not do.
    std::error_code ignored;
    fs::current_path(previous_, ignored);
    // A directory that a test made read-only could not be emptied without its owner's rights back.
    fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(path_, ignored);
}

std::vector<std::string> ScratchDirectory::entries() const
{
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(path_)) {
        names.push_back(entry.path().filename().string());
    }
    // Directory iteration has no fixed order, so sorting makes the result comparable.
    std::sort(names.begin(), names.end());
    return names;
}

std::string readFileBytes(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeFileBytes(const fs::path& file, const std::string& bytes)
{
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace tangleroo::testing
