#include "pc/file_places.h"

#include <string>

namespace pc {

namespace {

// DOS folded only the ASCII letters; other bytes of a name stand as they are.
char foldAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::string lowerCase(std::string_view name)
{
    std::string lower(name);
    for (char& c : lower) c = foldAscii(c);
    return lower;
}

bool sameCaseBlind(std::string_view a, std::string_view b)
{
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (foldAscii(a[i]) != foldAscii(b[i])) return false;
    }
    return true;
}

std::filesystem::path directoryOf(const std::filesystem::path& home) { return home.empty() ? "." : home; }

std::filesystem::path placed(const std::filesystem::path& home, const std::filesystem::path& name)
{
    return home.empty() ? name : home / name;
}

}  // namespace

std::optional<std::filesystem::path> findCaseBlind(const std::filesystem::path& directory, std::string_view name)
{
    std::error_code error;
    if (std::filesystem::exists(std::filesystem::symlink_status(directory / name, error))) {
        return std::filesystem::path(name);
    }
    std::filesystem::directory_iterator entries(directory, error);
    for (; !error && entries != std::filesystem::directory_iterator(); entries.increment(error)) {
        const std::string entry = entries->path().filename().string();
        if (sameCaseBlind(entry, name)) return std::filesystem::path(entry);
    }
    return std::nullopt;
}

std::filesystem::path resolveDosName(const FilePlaces& places, std::string_view name, FileAccess access)
{
    // Only plain names are DOS file names of the program's directory; anything with a
    // directory in it is taken as it stands.
    if (name.find('/') != std::string_view::npos) return std::filesystem::path(name);
    if (const auto own = findCaseBlind(directoryOf(places.home), name)) return placed(places.home, *own);
    if (access == FileAccess::Read) {
        for (const std::filesystem::path& directory : places.appended) {
            if (const auto found = findCaseBlind(directory, name)) return directory / *found;
        }
    } else {
        // Whatever stops the directory being made stops the file too, and says why there.
        makeHome(places);
    }
    return placed(places.home, lowerCase(name));
}

std::error_code makeHome(const FilePlaces& places)
{
    std::error_code error;
    if (places.home.empty()) return error;
    if (std::filesystem::create_directories(places.home, error)) {
        // A fresh directory of the program's own is the player's alone.
        std::filesystem::permissions(places.home, std::filesystem::perms::owner_all, error);
    }
    return error;
}

}  // namespace pc
