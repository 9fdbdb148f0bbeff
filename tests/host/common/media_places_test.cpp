// Where the window's screenshots and recordings go: the pictures directory of the XDG
// user-dirs file, and the layout's rules.
#include "host/common/posix/media_places.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using host::picturesDirectoryIn;

TEST(MediaPlaces, ThePicturesDirectoryIsTheUserDirsLineForIt)
{
    const std::filesystem::path home = "/home/ann";
    struct Case {
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        {"XDG_PICTURES_DIR=\"$HOME/Pictures\"\n", "/home/ann/Pictures"},
        {"# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n  "
         "XDG_PICTURES_DIR=\"$HOME/Bilder/\"\r\n",
         "/home/ann/Bilder"},
        {"XDG_PICTURES_DIR=\"/srv/photos\"", "/srv/photos"},
        {"XDG_PICTURES_DIR=\"$HOME/A\"\nXDG_PICTURES_DIR=\"$HOME/B\"\n", "/home/ann/B"},
        // The home itself means that there is none; badly formed lines count for nothing.
        {"XDG_PICTURES_DIR=\"$HOME/\"\n", ""},
        {"XDG_PICTURES_DIR=\"$HOME\"\n", ""},
        {"XDG_PICTURES_DIR=\"relative/place\"\n", ""},
        {"XDG_PICTURES_DIR=\"$HOMEWORK/x\"\n", ""},
        {"XDG_PICTURES_DIR=$HOME/Pictures\n", ""},
        {"#XDG_PICTURES_DIR=\"$HOME/Pictures\"\n", ""},
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(picturesDirectoryIn(c.text, home), std::filesystem::path(c.expected)) << c.text;
    }
    EXPECT_EQ(picturesDirectoryIn("XDG_PICTURES_DIR=\"$HOME/Pictures\"\n", {}), std::filesystem::path());
}

TEST(MediaPlaces, InstalledTheyGoToThePlayersFoldersAndPortableBesideThePicture)
{
    const pc::FilePlaces installed{.home = "/home/ann/.local/share/tangleroo",
                                   .appended = {"/usr/share/games/tangleroo"}};
    const std::filesystem::path data = "/home/ann/.local/share/tangleroo";

    const host::MediaPlaces withPictures = host::mediaPlacesFor(installed, "/home/ann/Pictures", data);
    EXPECT_EQ(withPictures.screenshots, std::filesystem::path("/home/ann/Pictures/Tangleroo"));
    EXPECT_EQ(withPictures.recordings, data / "recordings");

    const host::MediaPlaces without = host::mediaPlacesFor(installed, {}, data);
    EXPECT_EQ(without.screenshots, data);
    EXPECT_EQ(without.recordings, data / "recordings");

    // The picture in the current directory, or no home to keep anything in: the current directory.
    for (const host::MediaPlaces& here :
         {host::mediaPlacesFor({}, "/home/ann/Pictures", data), host::mediaPlacesFor(installed, "/p", {})}) {
        EXPECT_TRUE(here.screenshots.empty());
        EXPECT_TRUE(here.recordings.empty());
    }
}

}  // namespace
