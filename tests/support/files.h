// Whole files, as the tests read and write them: bytes in, bytes out.
#pragma once

#include <filesystem>
#include <string>

namespace tangleroo::testing {

// The file's bytes; empty when it is missing.
std::string readFile(const std::filesystem::path& path);
void writeFile(const std::filesystem::path& path, const std::string& bytes);

}  // namespace tangleroo::testing
