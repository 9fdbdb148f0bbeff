// Where the window's screenshots and recordings go. In the portable layout (the title picture
// in the current directory, as on DOS) both stay there, beside the picture. Installed, the
// screenshots go to a "Tangleroo" folder in the desktop's pictures directory (as the XDG
// user-dirs file names it; the program's data directory where it names none) and the
// recordings to "recordings" in the program's data directory.
#pragma once

#include <filesystem>
#include <string_view>

#include "pc/file_places.h"

namespace host {

struct MediaPlaces {
    std::filesystem::path screenshots;  // empty: the current directory
    std::filesystem::path recordings;
};

// The pictures directory that the text of a user-dirs.dirs file names for `home`, or empty:
// the line XDG_PICTURES_DIR="$HOME/..." or ="/...", the last one that is well formed; one
// that names the home directory itself means that there is none.
std::filesystem::path picturesDirectoryIn(std::string_view userDirs, const std::filesystem::path& home);

// For the program's places (host/common/posix/program_places.h), with the player's pictures
// directory (empty: none) and data directory.
MediaPlaces mediaPlacesFor(const pc::FilePlaces& program, const std::filesystem::path& pictures,
                           const std::filesystem::path& data);

// The same with the player's own directories.
MediaPlaces chooseMediaPlaces(const pc::FilePlaces& program);

}  // namespace host
