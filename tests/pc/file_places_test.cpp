// DOS file names on the host's disk: case-blind lookup, new files in lower case, and the
// appended directories that are read but never written.
#include "pc/file_places.h"

#include <gtest/gtest.h>

#include <fstream>

#include "support/scratch_directory.h"

namespace {

namespace fs = std::filesystem;
using pc::FileAccess;
using pc::FilePlaces;
using pc::resolveDosName;

// The stream is a temporary, so the file is written and closed by the end of the statement, before
// any lookup.
void touch(const fs::path& path) { std::ofstream(path) << "x"; }

// Gives a test two sibling directories: home_, the program's own, and data_, which takes part only
// if the test lists it as appended. Googletest builds a new fixture for each test, so files made
// in one are not carried over by these members.
class FilePlacesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        home_ = root_ / "home";
        data_ = root_ / "data";
        fs::create_directories(home_);
        fs::create_directories(data_);
    }

    tangleroo::testing::ScratchDirectory root_{"tangleroo-places"};
    fs::path home_;
    fs::path data_;
};

TEST_F(FilePlacesTest, NamesAreFoundInAnyCaseAndNewOnesAreMadeInLowerCase)
{
    touch(home_ / "TANGL.DAT");
    touch(home_ / "Tangl102.Pic");
    const FilePlaces places{.home = home_, .appended = {}};
    struct Case {
        const char* name;
        FileAccess access;
        const char* expected;
    };
    // A file that exists is returned under its name on disk, whatever case was asked for. A name
    // that matches nothing becomes a lower-case path in home, for reading as well as writing.
    const Case cases[] = {
        {"tangl.dat", FileAccess::Read, "TANGL.DAT"},       {"TANGL.DAT", FileAccess::Write, "TANGL.DAT"},
        {"TANGL102.PIC", FileAccess::Read, "Tangl102.Pic"}, {"tangl102.pic", FileAccess::Read, "Tangl102.Pic"},
        {"TANGL.NEW", FileAccess::Write, "tangl.new"},      {"Missing.Txt", FileAccess::Read, "missing.txt"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(resolveDosName(places, c.name, c.access), home_ / c.expected) << c.name;
    }
}

TEST_F(FilePlacesTest, AnExactNameWinsOverOtherCases)
{
    // On a case-sensitive disk these are two files, and both match without regard to case, so the
    // exact spelling has to decide.
    touch(home_ / "TANGL.DAT");
    touch(home_ / "tangl.dat");
    EXPECT_EQ(resolveDosName({.home = home_, .appended = {}}, "tangl.dat", FileAccess::Read), home_ / "tangl.dat");
}

TEST_F(FilePlacesTest, AppendedDirectoriesAreReadAfterHomeAndNeverWritten)
{
    touch(data_ / "TANGL102.PIC");
    touch(data_ / "tangl.dat");
    const FilePlaces places{.home = home_, .appended = {data_}};
    EXPECT_EQ(resolveDosName(places, "tangl102.pic", FileAccess::Read), data_ / "TANGL102.PIC");
    // The copy in data_ must not attract the write: the new file goes to home, and from then on it
    // hides the appended one from reads.
    EXPECT_EQ(resolveDosName(places, "tangl.dat", FileAccess::Write), home_ / "tangl.dat");
    touch(home_ / "tangl.dat");
    EXPECT_EQ(resolveDosName(places, "tangl.dat", FileAccess::Read), home_ / "tangl.dat");
}

TEST_F(FilePlacesTest, TheProgramsDirectoryIsMadeWhenAFileIsFirstWritten)
{
    // Neither "share" nor the directory below it exists yet, so the write has to make both levels.
    // The read before it must leave the disk untouched.
    const fs::path fresh = root_ / "share" / "tangleroo";
    const FilePlaces places{.home = fresh, .appended = {}};
    EXPECT_EQ(resolveDosName(places, "tangl.dat", FileAccess::Read), fresh / "tangl.dat");
    EXPECT_FALSE(fs::exists(fresh));
    EXPECT_EQ(resolveDosName(places, "tangl.new", FileAccess::Write), fresh / "tangl.new");
    EXPECT_TRUE(fs::is_directory(fresh));
    // The new directory is open to its owner alone (0700); the mask leaves out the set-id and
    // sticky bits.
    EXPECT_EQ(fs::status(fresh).permissions() & fs::perms::all, fs::perms::owner_all);
}

}  // namespace
