/*
 * Works out where pictures and recordings go. chooseMediaPlaces() gathers the environment, the
 * home and the text of user-dirs.dirs, and hands them to picturesDirectoryIn() and
 * mediaPlacesFor(), which depend on their arguments alone. An empty path means "not known"
 * throughout.
 */
#include "host/common/posix/media_places.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "host/common/posix/user_directories.h"

namespace host {

namespace {

std::filesystem::path withoutEndSlash(const std::filesystem::path& path)
{
    // Normalising keeps a trailing slash, which would make "/home/a/" and "/home/a" compare
    // unequal; a lone "/" stays as it is.
    std::string text = path.lexically_normal().string();
    while (text.size() > 1 && text.back() == '/') text.pop_back();
    return text;
}

}  // namespace

std::filesystem::path picturesDirectoryIn(std::string_view userDirs, const std::filesystem::path& home)
{
    constexpr std::string_view kKey = "XDG_PICTURES_DIR=\"";
    // The search runs to the end of the text, so the last usable line wins and an unusable one
    // leaves the earlier result.
    std::filesystem::path found;
    while (!userDirs.empty()) {
        const size_t end = userDirs.find('\n');
        std::string_view line = userDirs.substr(0, end);
        userDirs.remove_prefix(end == std::string_view::npos ? userDirs.size() : end + 1);
        while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
        while (!line.empty() && (line.back() == ' ' || line.back() == '\t' || line.back() == '\r'))
            line.remove_suffix(1);
        // The size test rejects a line whose only quote is the key's own, for which the length
        // below would wrap.
        if (!line.starts_with(kKey) || !line.ends_with('"') || line.size() < kKey.size() + 1) continue;
        std::string_view value = line.substr(kKey.size(), line.size() - kKey.size() - 1);
        if (value.starts_with("$HOME")) {
            value.remove_prefix(5);
            // Turns away a longer name such as "$HOMEWORK/x".
            if (!value.empty() && value.front() != '/') continue;
            if (home.empty()) continue;
            // The leading slash has to go, since joining an absolute path would replace the home.
            found = (home / std::filesystem::path(value).relative_path()).lexically_normal();
        } else if (value.starts_with('/')) {
            found = std::filesystem::path(value).lexically_normal();
        }
    }
    // The rules take a directory that is the home itself for "none".
    if (found.empty() || (!home.empty() && withoutEndSlash(found) == withoutEndSlash(home))) return {};
    return withoutEndSlash(found);
}

MediaPlaces mediaPlacesFor(const pc::FilePlaces& program, const std::filesystem::path& pictures,
                           const std::filesystem::path& data)
{
    // Only the installed layout reads the picture from elsewhere; the portable one keeps all beside it.
    if (program.appended.empty() || data.empty()) return {};
    return {pictures.empty() ? data : pictures / "Tangleroo", data / "recordings"};
}

MediaPlaces chooseMediaPlaces(const pc::FilePlaces& program)
{
    const std::filesystem::path home = homeDirectory();
    std::filesystem::path config;
    // A relative value is passed over in favour of .config in the home.
    if (const char* base = std::getenv("XDG_CONFIG_HOME"); base != nullptr && base[0] == '/') {
        config = base;
    } else if (!home.empty()) {
        config = home / ".config";
    }
    std::filesystem::path pictures;
    if (!config.empty()) {
        // A file that cannot be opened gives empty text, hence no pictures directory, and
        // mediaPlacesFor() falls back to the data directory.
        std::ifstream file(config / "user-dirs.dirs");
        std::stringstream text;
        text << file.rdbuf();
        pictures = picturesDirectoryIn(text.str(), home);
    }
    return mediaPlacesFor(program, pictures, userDataDirectory());
}

}  // namespace host
