#include "headless_run.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "display/title_picture.h"
#include "host/headless/launch.h"
#include "scores/high_score_file.h"
#include "shell/game.h"
#include "shell/program.h"

namespace fuzz {

namespace {

namespace fs = std::filesystem;

// A title picture of a few runs: the menu's buttons are regions of the screen, not its pixels.
constexpr uint8_t kPicture[] = {0x00, 0x7d, 0x01, 0x00, 0x7d, 0x02};

// The directory of this process, made once; removed when the process ends well.
class RunDirectory {
public:
    RunDirectory()
    {
        std::string pattern = (fs::temp_directory_path() / "tangleroo-fuzz-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make the fuzz run's directory");
        path_ = pattern;
        std::ofstream(path_ / tangleroo::kTitlePictureFile, std::ios::binary)
            .write(reinterpret_cast<const char*>(kPicture), sizeof kPicture);
    }
    ~RunDirectory()
    {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    RunDirectory(const RunDirectory&) = delete;
    RunDirectory& operator=(const RunDirectory&) = delete;

    const fs::path& path() const { return path_; }

    // Everything but the picture goes: the last run's high-score file, dumps and screenshots.
    void clear() const
    {
        for (const fs::directory_entry& entry : fs::directory_iterator(path_)) {
            if (entry.path().filename() != tangleroo::kTitlePictureFile) fs::remove_all(entry.path());
        }
    }

private:
    fs::path path_;
};

// The program runs in the current directory, as it does from a shell; the fuzzer's own paths
// (its corpus, its findings) may be relative to the one it started in.
class InDirectory {
public:
    explicit InDirectory(const fs::path& path) : previous_(fs::current_path()) { fs::current_path(path); }
    ~InDirectory() { fs::current_path(previous_); }
    InDirectory(const InDirectory&) = delete;
    InDirectory& operator=(const InDirectory&) = delete;

private:
    fs::path previous_;
};

}  // namespace

HeadlessRun runHeadless(const uint8_t* data, size_t size, const std::string& inputName,
                        const std::vector<std::string>& arguments)
{
    static const RunDirectory directory;
    directory.clear();
    const InDirectory inRun(directory.path());
    std::ofstream(inputName, std::ios::binary).write(reinterpret_cast<const char*>(data), static_cast<long>(size));
    static const host::ProgramDescription program{
        .version = "fuzz",
        .main = tangleroo::gameMain,
        .gameState = tangleroo::dumpGameState,
        .titlePicture = tangleroo::kTitlePictureFile,
        .highScoreFile = tangleroo::kHighScoreFileName,
        .highScoreTemp = tangleroo::kHighScoreTempName,
        .watchGameEnds = {},
    };
    std::vector<std::string> args = arguments;
    args.insert(args.end(), {"--max-ms", std::to_string(kFuzzedPcMs)});
    std::ostringstream errors;
    const int status = host::headless::launch(args, program, errors);
    // Every end is the program's own (0 or its fatal 1), the host's at the deadline (0), a
    // replay that left its recording (1), or a refusal before anything ran (2, with a reason).
    if (status < 0 || status > 2 || (status == 2 && errors.str().empty())) std::abort();
    return {status, errors.str()};
}

}  // namespace fuzz
