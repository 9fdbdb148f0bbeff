/*
 * Writes a file under a temporary name beside its target and renames it only when commit finds
 * that all was written, so a failed run leaves no half-written output. Without a commit, the
 * destructor deletes the temporary file.
 */
#include "tools/output_file.h"

#include <cerrno>
#include <cstring>

#include "tools/tool_error.h"

namespace tangleroo::tools {

OutputFile::OutputFile(std::string path) : path_(std::move(path)), temporaryPath_(path_ + ".part")
{
    stream_ = std::fopen(temporaryPath_.c_str(), "wb");
    if (stream_ == nullptr) {
        throw PictureFileError(path_ + ": cannot create it: " + std::strerror(errno));
    }
}

OutputFile::~OutputFile()
{
    // A stream still open means that commit was not reached, as when an exception unwinds.
    if (stream_ != nullptr) {
        std::fclose(stream_);
        std::remove(temporaryPath_.c_str());
    }
}

void OutputFile::commit()
{
    const bool written = std::fflush(stream_) == 0 && std::ferror(stream_) == 0;
    // Kept before fclose can change it.
    const int error = errno;
    const bool closed = std::fclose(stream_) == 0;
    // Cleared before anything can throw, so the destructor does not close the stream twice.
    stream_ = nullptr;
    if (!written || !closed) {
        std::remove(temporaryPath_.c_str());
        throw PictureFileError(path_ + ": cannot write it: " + std::strerror(written ? errno : error));
    }
    if (std::rename(temporaryPath_.c_str(), path_.c_str()) != 0) {
        const int renameError = errno;
        std::remove(temporaryPath_.c_str());
        throw PictureFileError(path_ + ": cannot put it in place: " + std::strerror(renameError));
    }
}

void writeWholeFile(const std::string& path, const std::vector<uint8_t>& bytes)
{
    OutputFile output(path);
    if (std::fwrite(bytes.data(), 1, bytes.size(), output.stream()) != bytes.size()) {
        // Throwing here destroys `output`, which removes the partial file.
        throw PictureFileError(path + ": cannot write it: " + std::strerror(errno));
    }
    output.commit();
}

}  // namespace tangleroo::tools
