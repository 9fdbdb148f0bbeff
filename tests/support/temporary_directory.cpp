/*
 * Makes a temporary directory by letting mkdtemp() fill in the six X's of a pattern, so the
 * returned string is the name created.
 */
#include "support/temporary_directory.h"

#include <stdlib.h>

#include <stdexcept>
#include <string>

namespace tangleroo::testing {

std::filesystem::path makeTemporaryDirectory(std::string_view prefix)
{
    std::string pattern = (std::filesystem::temp_directory_path() / prefix).string() + "-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make a temporary directory");
    return pattern;
}

}  // namespace tangleroo::testing
