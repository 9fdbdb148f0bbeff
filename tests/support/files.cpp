/*
 * Moves whole files to and from strings in binary mode, so line endings and zero bytes pass
 * unchanged.
 */
#include "support/files.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace tangleroo::testing {

std::string readFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeFile(const std::filesystem::path& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Catches a failed open too, since writing to a failed stream does nothing and leaves it
    // failed.
    if (!out) throw std::runtime_error("cannot write '" + path.string() + "'");
}

}  // namespace tangleroo::testing
