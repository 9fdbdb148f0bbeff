// A file the tools write: written beside its final name and renamed over it only when
// complete, so a failure never leaves a half-written picture behind.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace tangleroo::tools {

class OutputFile {
public:
    // Throws PictureFileError when the file cannot be created.
    explicit OutputFile(std::string path);
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    std::FILE* stream() { return stream_; }
    // Closes the file and puts it in place; throws PictureFileError when that fails.
    void commit();

private:
    std::string path_;
    std::string temporaryPath_;
    std::FILE* stream_ = nullptr;
};

// The whole of `bytes` as the file at `path`.
void writeWholeFile(const std::string& path, const std::vector<uint8_t>& bytes);

}  // namespace tangleroo::tools
