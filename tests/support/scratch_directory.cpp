/*
 * Makes uniquely named temporary directories and removes them when their owner goes.
 * ScratchDirectory owns one; CurrentScratchDirectory also makes it the current directory and goes
 * back to the previous one before the base destructor deletes it.
 */
#include "support/scratch_directory.h"

#include <stdlib.h>

#include <algorithm>
#include <stdexcept>

namespace fs = std::filesystem;

namespace tangleroo::testing {

fs::path makeTemporaryDirectory(std::string_view prefix)
{
    std::string pattern = (fs::temp_directory_path() / prefix).string() + "-XXXXXX";
    // mkdtemp() replaces the six X's in place, so `pattern` then holds the directory's real name.
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make a temporary directory");
    return pattern;
}

ScratchDirectory::ScratchDirectory(std::string_view prefix) : path_(makeTemporaryDirectory(prefix)) {}

ScratchDirectory::~ScratchDirectory()
{
    std::error_code ignored;
    // A test may have taken the write bits away, from the directory or from one inside it.
    for (auto it = fs::recursive_directory_iterator(path_, ignored); it != fs::recursive_directory_iterator();
         it.increment(ignored)) {
        // A directory is entered only on the next increment, so its bits are restored before that.
        if (it->is_directory(ignored))
            fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
    }
    // The walk yields only what is inside, not path_ itself.
    fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(path_, ignored);
}

std::vector<std::string> ScratchDirectory::entries() const
{
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(path_)) {
        names.push_back(entry.path().filename().string());
    }
    // directory_iterator gives the names in no fixed order.
    std::sort(names.begin(), names.end());
    return names;
}

CurrentScratchDirectory::CurrentScratchDirectory() : previous_(fs::current_path()) { fs::current_path(path()); }

CurrentScratchDirectory::~CurrentScratchDirectory()
{
    std::error_code ignored;
    fs::current_path(previous_, ignored);
}

}  // namespace tangleroo::testing
