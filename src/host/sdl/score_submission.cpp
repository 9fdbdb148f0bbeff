/*
 * Two threads share the work. The game's thread writes a run into the queue directory in
 * atDeadline and raises queued_; the sender thread lists the directory, posts each run and removes
 * those that are done. Answers travel back through answers_, with answered_ as a flag that can be
 * tested without the lock. The directory itself is the queue, so what is not done survives the
 * program's end. lock_ is held only for the flags and the list of answers, not during file or
 * network work.
 */
#include "host/sdl/score_submission.h"

#include <curl/curl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <nlohmann/json.hpp>
#include <system_error>
#include <utility>

namespace host::sdl {

namespace fs = std::filesystem;

namespace {

constexpr size_t kLongestAnswer = 64 * 1024;
constexpr long kConnectSeconds = 10;
constexpr long kRequestSeconds = 60;

size_t keepAnswer(char* bytes, size_t size, size_t count, void* answer)
{
    auto& text = *static_cast<std::string*>(answer);
    const size_t length = size * count;
    // Returning less than was offered makes libcurl abort the transfer, so an overlong answer ends
    // in post as a failed request.
    if (text.size() + length > kLongestAnswer) return 0;
    text.append(bytes, length);
    return length;
}

// Cuts a request short when the program ends.
int stopWhenAsked(void* stopping, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    return static_cast<std::atomic<bool>*>(stopping)->load() ? 1 : 0;
}

std::vector<fs::path> queuedRuns(const fs::path& queue)
{
    std::vector<fs::path> runs;
    std::error_code failed;
    // A queue directory that does not exist yet gives the end iterator and so an empty list, not
    // an exception.
    for (const auto& entry : fs::directory_iterator(queue, failed)) {
        if (entry.path().extension() == ".demo" && entry.is_regular_file(failed)) runs.push_back(entry.path());
    }
    // The names begin with milliseconds since 1970, which have the same number of digits for
    // centuries to come, so the order of the text is the order of time.
    std::sort(runs.begin(), runs.end());
    return runs;
}

std::string readRun(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

ScoreSubmission::ScoreSubmission(std::string server, std::string name, fs::path queue, Answer answer, Wake wake)
    : server_(std::move(server)),
      name_(std::move(name)),
      queue_(std::move(queue)),
      answer_(std::move(answer)),
      wake_(std::move(wake))
{
    while (!server_.empty() && server_.back() == '/') server_.pop_back();
    // Done before the thread starts, since libcurl's global set-up belongs ahead of its use by
    // other threads. The sender starts last, when every member it reads is ready.
    curl_global_init(CURL_GLOBAL_DEFAULT);
    sender_ = std::thread([this] { send(); });
}

ScoreSubmission::~ScoreSubmission()
{
    {
        std::lock_guard guard(lock_);
        // Set under the lock although it is atomic: otherwise the sender could test it, miss the
        // notification and then sleep for good, and the join would hang.
        stopping_ = true;
    }
    senderWake_.notify_all();
    sender_.join();
    curl_global_cleanup();
    // The sender has ended, so the list needs no lock. These are the answers that came after the
    // last deadline.
    for (const std::string& text : answers_) answer_(text);
}

void ScoreSubmission::keepJournal(pc::Recorder& recorder, GameState gameState)
{
    recorder_ = &recorder;
    gameState_ = std::move(gameState);
}

void ScoreSubmission::gameEnded(const GameEnd& game)
{
    // As on the local list: the default options only, and a score of 0 never enters.
    if (game.defaultOptions && game.score > 0) gameCounted_ = true;
}

void ScoreSubmission::atDeadline(const pc::Machine& machine)
{
    if (gameCounted_ && recorder_ != nullptr) {
        gameCounted_ = false;
        const std::vector<uint8_t> run = recorder_->snapshot(machine, gameState_ ? gameState_() : std::string("{}"));
        const auto now = std::chrono::system_clock::now().time_since_epoch();
        // The process number keeps two programs that save in the same millisecond from sharing a
        // name.
        const std::string stem = std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(now).count()) +
                                 "-" + std::to_string(getpid());
        std::error_code failed;
        fs::create_directories(queue_, failed);
        // The sender takes only .demo files, so it cannot pick up a run still being written; the
        // rename within one directory shows it whole.
        const fs::path partial = queue_ / (stem + ".part");
        {
            std::ofstream out(partial, std::ios::binary);
            out.write(reinterpret_cast<const char*>(run.data()), static_cast<std::streamsize>(run.size()));
            out.flush();
            // An empty snapshot counts as a failure too, and nothing is queued.
            if (!out || run.empty()) {
                tell("the run could not be kept for the online table in " + queue_.string());
                fs::remove(partial, failed);
                return;
            }
        }
        fs::rename(partial, queue_ / (stem + ".demo"), failed);
        {
            std::lock_guard guard(lock_);
            queued_ = true;
        }
        senderWake_.notify_one();
    }
    handOnAnswers();
}

void ScoreSubmission::handOnAnswers()
{
    // The flag is cleared before the list is taken. An answer that arrives in between is taken now
    // and leaves the flag set, which costs the next call one look at an empty list; the other
    // order could strand an answer.
    if (!answered_.exchange(false)) return;
    std::vector<std::string> answers;
    {
        std::lock_guard guard(lock_);
        answers.swap(answers_);
    }
    // Called without the lock, so a slow answer_ does not hold up the sender.
    for (const std::string& text : answers) answer_(text);
}

void ScoreSubmission::tell(std::string text)
{
    {
        std::lock_guard guard(lock_);
        answers_.push_back(std::move(text));
        answered_ = true;
    }
    if (wake_) wake_();
}

void ScoreSubmission::send()
{
    for (;;) {
        {
            std::unique_lock guard(lock_);
            // queued_ starts out true, so the first pass runs without waiting for a game to end.
            senderWake_.wait(guard, [this] { return stopping_ || queued_; });
            if (stopping_) return;
            // Cleared before the directory is listed: a run queued during the pass sets it again
            // and brings another pass.
            queued_ = false;
        }
        for (const fs::path& run : queuedRuns(queue_)) {
            const ScoreAnswer sent = post(run);
            // Once stopping, the outcome is neither told nor acted on, and the file stays.
            if (stopping_) return;
            tell(sent.text);
            // The runs behind this one are not tried either; they wait with it until another run
            // is queued or the program starts again.
            if (!sent.done) break;
            std::error_code failed;
            fs::remove(run, failed);
        }
    }
}

ScoreAnswer ScoreSubmission::post(const fs::path& file)
{
    const std::string run = readRun(file);
    CURL* curl = curl_easy_init();
    if (curl == nullptr) return unreachableAnswer(server_, "no HTTP client");
    char* name = curl_easy_escape(curl, name_.c_str(), static_cast<int>(name_.size()));
    const std::string url = server_ + "/api/runs?name=" + (name != nullptr ? name : "");
    curl_free(name);
    std::string body;
    curl_slist* headers = curl_slist_append(nullptr, "Content-Type: application/octet-stream");
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    // The server's address is a setting; this keeps it from choosing another of libcurl's
    // protocols, such as file.
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    // Without this libcurl may use signals for its timeouts, which does not suit a program with
    // several threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    // libcurl does not copy these bytes, so `run` must live until the request is over. The size is
    // given apart because a recording may contain zero bytes.
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, run.data());
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(run.size()));
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, kConnectSeconds);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, kRequestSeconds);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, keepAnswer);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
    // Progress reports are off by default, and stopWhenAsked would not be called without them.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, stopWhenAsked);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &stopping_);
    const CURLcode done = curl_easy_perform(curl);
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);

    if (done != CURLE_OK) return unreachableAnswer(server_, curl_easy_strerror(done));
    // Parsing does not throw here: a body that is not JSON gives a value that is no object, so no
    // entries and no reason are passed on, only the status.
    const nlohmann::json answer = nlohmann::json::parse(body, nullptr, false);
    std::vector<EnteredScore> entered;
    if (answer.is_object() && answer.contains("entries") && answer["entries"].is_array()) {
        for (const auto& entry : answer["entries"]) {
            if (entry.is_object())
                entered.push_back({entry.value("score", int64_t{0}), entry.value("rank", int64_t{0})});
        }
    }
    const std::string why = answer.is_object() && answer.contains("error") && answer["error"].is_string()
                                ? answer["error"].get<std::string>()
                                : std::string();
    return serverAnswer(static_cast<int>(status), entered, why);
}

}  // namespace host::sdl
