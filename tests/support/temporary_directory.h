// A new, empty directory of the test's own under the system's temporary directory, with a
// name no other test or test run can share, so that tests may run side by side.
#pragma once

#include <filesystem>
#include <string_view>

namespace tangleroo::testing {

// Throws std::runtime_error when no directory can be made.
std::filesystem::path makeTemporaryDirectory(std::string_view prefix);

}  // namespace tangleroo::testing
