/*
 * Serves named byte arrays as ordinary C streams through fopencookie, whose four callbacks work on
 * a heap-allocated MemoryStream. A stream opened for reading gets a copy of the stored bytes, so
 * later changes to the map do not disturb it. A stream opened for writing fills its own buffer and
 * puts it into the map only when closed, so until then a reader finds the file empty. The
 * MemoryFiles object must outlive its written streams, because close reaches back into it.
 */
#include "pc/memory_files.h"

#include <cerrno>
#include <cstring>

namespace pc {

// The state behind one open stream: its own copy of the bytes, given back on close.
struct MemoryStream {
    MemoryFiles* files = nullptr;
    std::string name;
    std::vector<uint8_t> bytes;
    size_t position = 0;
    bool writing = false;

    static ssize_t read(void* cookie, char* buffer, size_t size)
    {
        auto* stream = static_cast<MemoryStream*>(cookie);
        // Returning 0 means end of file. The test also covers a position sought past the end,
        // where the unsigned subtraction below would wrap.
        if (stream->position >= stream->bytes.size()) return 0;
        const size_t n = std::min(size, stream->bytes.size() - stream->position);
        std::memcpy(buffer, stream->bytes.data() + stream->position, n);
        stream->position += n;
        return static_cast<ssize_t>(n);
    }

    static ssize_t write(void* cookie, const char* buffer, size_t size)
    {
        auto* stream = static_cast<MemoryStream*>(cookie);
        // A write after a seek past the end leaves a gap that resize fills with zeros: 4 bytes
        // held and position 10 give zeros at 4 to 9.
        if (stream->bytes.size() < stream->position + size) stream->bytes.resize(stream->position + size);
        std::memcpy(stream->bytes.data() + stream->position, buffer, size);
        stream->position += size;
        return static_cast<ssize_t>(size);
    }

    static int seek(void* cookie, off64_t* offset, int whence)
    {
        auto* stream = static_cast<MemoryStream*>(cookie);
        const off64_t base = whence == SEEK_SET   ? 0
                             : whence == SEEK_CUR ? static_cast<off64_t>(stream->position)
                                                  : static_cast<off64_t>(stream->bytes.size());
        if (*offset < -base) {
            errno = EINVAL;
            return -1;
        }
        stream->position = static_cast<size_t>(base + *offset);
        *offset = static_cast<off64_t>(stream->position);
        return 0;
    }

    static int close(void* cookie)
    {
        auto* stream = static_cast<MemoryStream*>(cookie);
        // The name is looked up afresh, so a file removed or renamed while this stream was open
        // comes back under its old name.
        if (stream->writing) stream->files->files_[stream->name] = std::move(stream->bytes);
        delete stream;
        return 0;
    }
};

std::optional<std::vector<uint8_t>> MemoryFiles::contents(const std::string& name) const
{
    const auto found = files_.find(name);
    if (found == files_.end()) return std::nullopt;
    return found->second;
}

std::FILE* MemoryFiles::open(const std::string& name, const char* mode)
{
    const std::string how = mode;
    const bool exists = files_.contains(name);
    auto* stream = new MemoryStream{this, name, {}, 0, how != "rb"};
    if (how == "rb") {
        if (!exists) {
            delete stream;
            errno = ENOENT;
            return nullptr;
        }
        stream->bytes = files_[name];
    } else if (how == "wbx" && exists) {
        delete stream;
        errno = EEXIST;
        return nullptr;
    } else if (how != "wb" && how != "wbx") {
        delete stream;
        errno = EINVAL;
        return nullptr;
    } else {
        files_[name].clear();
    }
    const cookie_io_functions_t functions{MemoryStream::read, MemoryStream::write, MemoryStream::seek,
                                          MemoryStream::close};
    std::FILE* file = fopencookie(stream, stream->writing ? "wb" : "rb", functions);
    // No stream exists to run the close callback, so the state has to be freed here.
    if (file == nullptr) delete stream;
    return file;
}

bool MemoryFiles::remove(const std::string& name)
{
    if (files_.erase(name) == 0) {
        errno = ENOENT;
        return false;
    }
    return true;
}

bool MemoryFiles::rename(const std::string& from, const std::string& to)
{
    const auto found = files_.find(from);
    if (found == files_.end()) {
        errno = ENOENT;
        return false;
    }
    // The bytes must leave the entry before erase destroys it. An existing target is replaced, and
    // renaming a file to itself keeps its contents.
    std::vector<uint8_t> bytes = std::move(found->second);
    files_.erase(found);
    files_[to] = std::move(bytes);
    return true;
}

}  // namespace pc
