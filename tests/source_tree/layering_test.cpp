// The program's layering, checked on the sources themselves: every folder of src/ includes only
// its own folder and folders below it, SDL stays in the window host, the game reaches the
// machine only through the emulated PC, and the hosts reach only the PC and what they share.
// The score server is a layer apart: it runs the program as a child and includes nothing of it.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path kSourceRoot = fs::path(TANGLEROO_SOURCE_DIR) / "src";

// A folder may include its own folder and any folder of a lower rank; two folders of the same
// rank know nothing of each other. The hosts are found under src/host/ rather than listed, so a
// new host is held to the same rules: the kit host/common/ ranks below them, and the launchers
// above.
const std::map<std::string, int> kRanks = {
    {"pc", 0},     {"world", 1},     {"display", 2},       {"input", 2},   {"field", 3},
    {"player", 4}, {"creatures", 4}, {"scores", 5},        {"options", 5}, {"dump", 6},
    {"shell", 7},  {"main.cpp", 10}, {"web_main.cpp", 10}, {"server", 11}};
// The server's rank is the top one, but it stands apart rather than above: it includes only its
// own folder, and nothing else includes it.
const std::string kServer = "server";
const std::string kHostKit = "host/common";
const int kHostKitRank = 8;
const int kHostRank = 9;

const std::set<std::string> kGameFolders = {"world",     "display", "input",   "field", "player",
                                            "creatures", "scores",  "options", "dump",  "shell"};

// Every folder under src/host/, the kit's included, as "host/<name>".
const std::set<std::string>& hostFolders()
{
    static const std::set<std::string> folders = [] {
        std::set<std::string> found;
        for (const auto& entry : fs::directory_iterator(kSourceRoot / "host")) {
            if (entry.is_directory()) {
                found.insert("host/" + entry.path().filename().generic_string());
            }
        }
        return found;
    }();
    return folders;
}

// The folder a path under src/ belongs to: its first directory, or the first two under host/;
// the launchers, src/main.cpp and the page's src/web_main.cpp, are a layer of their own.
std::string folderOf(const std::string& path)
{
    const auto slash = path.find('/');
    if (slash == std::string::npos) {
        return path;
    }
    const std::string first = path.substr(0, slash);
    if (first == "host") {
        const auto second = path.find('/', slash + 1);
        return second == std::string::npos ? first : path.substr(0, second);
    }
    return first;
}

std::optional<int> rankOf(const std::string& folder)
{
    if (hostFolders().contains(folder)) {
        return folder == kHostKit ? kHostKitRank : kHostRank;
    }
    const auto found = kRanks.find(folder);
    return found == kRanks.end() ? std::nullopt : std::optional<int>(found->second);
}

// Where a quoted include leads, as a path under src/: the compiler looks beside the including
// file first, then in src/.
std::optional<std::string> resolve(const std::string& includer, const std::string& name)
{
    const fs::path besideIt = (kSourceRoot / includer).parent_path() / name;
    if (fs::is_regular_file(besideIt)) {
        const fs::path relative = fs::weakly_canonical(besideIt).lexically_relative(fs::weakly_canonical(kSourceRoot));
        return relative.generic_string();
    }
    if (fs::is_regular_file(kSourceRoot / name)) {
        return fs::path(name).lexically_normal().generic_string();
    }
    return std::nullopt;
}

bool isStandardLibraryHeader(const std::string& name)
{
    return !name.empty() &&
           std::all_of(name.begin(), name.end(), [](char c) { return (c >= 'a' && c <= 'z') || c == '_'; });
}

bool isSdlHeader(const std::string& name) { return name.starts_with("SDL"); }

// The headers of POSIX, of the window's and the page's platforms, and of the libraries that
// only the POSIX half links: none may reach the portable half of the kit, which the page links
// whole.
bool isPlatformHeader(const std::string& name)
{
    static const std::set<std::string> posixHeaders = {"unistd.h", "fcntl.h",   "pwd.h",  "grp.h",
                                                       "dirent.h", "dlfcn.h",   "poll.h", "pthread.h",
                                                       "spawn.h",  "termios.h", "png.h"};
    return posixHeaders.contains(name) || name.starts_with("sys/") || isSdlHeader(name) ||
           name.starts_with("emscripten") || name.starts_with("X11/");
}

// The kit's portable half: the files directly in host/common/, not those in its posix/ folder.
bool isPortableKitFile(const std::string& path) { return fs::path(path).parent_path().generic_string() == kHostKit; }

bool isPosixKitFile(const std::string& path) { return path.starts_with(kHostKit + "/posix/"); }

struct Include {
    std::string file;  // under src/
    int line;
    bool quoted;
    std::string name;
};

std::vector<Include> includesIn(const std::string& file)
{
    static const std::regex directive(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
    std::vector<Include> found;
    std::ifstream in(kSourceRoot / file);
    std::string text;
    for (int line = 1; std::getline(in, text); ++line) {
        std::smatch match;
        if (std::regex_search(text, match, directive)) {
            found.push_back({file, line, match[1] == "\"", match[2]});
        }
    }
    return found;
}

std::vector<std::string> sourceFiles()
{
    std::vector<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(kSourceRoot)) {
        const auto extension = entry.path().extension();
        if (entry.is_regular_file() && (extension == ".cpp" || extension == ".h")) {
            files.push_back(entry.path().lexically_relative(kSourceRoot).generic_string());
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

// The rule an include breaks, or nothing. `target` is the included file under src/ for a
// quoted include that was found.
std::optional<std::string> brokenRule(const Include& include, const std::optional<std::string>& target)
{
    const std::string folder = folderOf(include.file);
    const auto rank = rankOf(folder);
    if (!rank) {
        return "src/" + folder + "/ has no rank among the layers";
    }
    if (!include.quoted) {
        if (isSdlHeader(include.name) && folder != "host/sdl") {
            return std::string("SDL headers are included only under src/host/sdl/");
        }
        if (isPortableKitFile(include.file) && isPlatformHeader(include.name)) {
            return std::string(
                "the kit's portable half (host/common/, not posix/) includes no POSIX or platform header");
        }
        if (kGameFolders.contains(folder) && !isStandardLibraryHeader(include.name)) {
            return "the game (" + folder + "/) includes no SDL, POSIX or host headers, only the C++ standard library's";
        }
        return std::nullopt;
    }
    if (!target) {
        return std::string("a quoted include names a file under src/");
    }
    const std::string targetFolder = folderOf(*target);
    const auto targetRank = rankOf(targetFolder);
    if (!targetRank) {
        return "src/" + targetFolder + "/ has no rank among the layers";
    }
    if (isPortableKitFile(include.file) && isPosixKitFile(*target)) {
        return std::string(
            "the kit's portable half (host/common/) includes nothing of its POSIX half (host/common/posix/)");
    }
    if (targetFolder == folder) {
        return std::nullopt;
    }
    if (folder == kServer) {
        return std::string("server/ checks runs with the program as a child: it includes nothing of the program");
    }
    if (targetFolder == kServer) {
        return std::string("server/ is a program of its own: nothing of the game, the PC or the hosts includes it");
    }
    if (folder == "main.cpp" || folder == "web_main.cpp") {
        return std::nullopt;
    }
    if (hostFolders().contains(folder) && targetFolder != "pc" && targetFolder != kHostKit) {
        return folder + "/ is a host: it includes only pc/, host/common/ and its own folder";
    }
    if (*targetRank >= *rank) {
        return folder + "/ (rank " + std::to_string(*rank) + ") includes only its own folder and lower ranks, and " +
               targetFolder + "/ is rank " + std::to_string(*targetRank);
    }
    return std::nullopt;
}

TEST(Layering, EveryIncludeOfTheProgramStaysInItsLayer)
{
    const auto files = sourceFiles();
    ASSERT_FALSE(files.empty()) << kSourceRoot;
    for (const auto& file : files) {
        for (const auto& include : includesIn(file)) {
            const auto target = include.quoted ? resolve(file, include.name) : std::nullopt;
            const auto rule = brokenRule(include, target);
            if (!rule) {
                continue;
            }
            ADD_FAILURE() << "src/" << file << ":" << include.line << ": #include " << (include.quoted ? '"' : '<')
                          << include.name << (include.quoted ? '"' : '>') << ": " << *rule;
        }
    }
}

}  // namespace
