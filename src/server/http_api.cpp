/*
 * Serves the score table over HTTP: takes recordings, has them checked, stores the games they
 * prove and lists the entries as JSON or as a page. The constructor sets the limits and the
 * routes; after it come bind, then serve, which blocks, and stop from another thread. A submission
 * passes the rate limit, the cheap tests, the pool and the store in that order, and its thread
 * waits while a pool worker runs the check. Handlers run on several threads at once and share one
 * State.
 */
#include "server/http_api.h"

#include <openssl/evp.h>

#include <httplib.h>
#include <algorithm>
#include <atomic>
#include <cctype>
#include <charconv>
#include <chrono>
#include <nlohmann/json.hpp>
#include <thread>

#include "server/check_pool.h"
#include "server/player_name.h"
#include "server/rate_limit.h"
#include "server/score_store.h"
#include "server/table_page.h"

namespace scores {

namespace {

using Json = nlohmann::ordered_json;

// The most entries one answer lists. The HTML page takes this many; the JSON table takes it as the
// upper bound of its limit.
constexpr int64_t kLargestPage = 100;
constexpr int64_t kDefaultPage = 20;

// Two lower-case digits a byte, so 64 characters for the 32-byte digest. submit hands this text to
// the store as the mark by which a repeated recording is known.
std::string sha256Hex(const std::string& bytes)
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_sha256(), nullptr);
    std::string hex;
    constexpr char kDigits[] = "0123456789abcdef";
    for (unsigned int i = 0; i < length; ++i) {
        // High half first: 0xA7 gives "a7".
        hex += kDigits[digest[i] >> 4];
        hex += kDigits[digest[i] & 15];
    }
    return hex;
}

void sendJson(httplib::Response& response, int status, const Json& body)
{
    response.status = status;
    response.set_content(body.dump() + "\n", "application/json");
}

void sendError(httplib::Response& response, int status, const std::string& why)
{
    sendJson(response, status, Json{{"error", why}});
}

// The ordered JSON type keeps the keys in the order written here.
Json entryJson(const Entry& entry)
{
    return {{"id", entry.id},       {"rank", entry.rank},   {"name", entry.name},
            {"score", entry.score}, {"level", entry.level}, {"entered", utcTime(entry.enteredSeconds)}};
}

// A whole number in [least, most] from a query parameter, `fallback` when it is not there.
std::optional<int64_t> numberParam(const httplib::Request& request, const char* name, int64_t fallback, int64_t least,
                                   int64_t most)
{
    if (!request.has_param(name)) return fallback;
    const std::string text = request.get_param_value(name);
    int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The number must use up the whole text: "20x" stops at the x and gives none, as an empty
    // value does. A number too large for the type sets the error, and one such as 101 against a
    // limit of 100 fails the range. Only an absent parameter gets the fallback.
    if (error != std::errc() || end != text.data() + text.size() || value < least || value > most) return std::nullopt;
    return value;
}

std::optional<int64_t> idParam(const httplib::Request& request)
{
    const std::string text = request.matches[1];
    int64_t id = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), id);
    // The routes let through 1 to 18 digits, which fit in 64 bits, so in practice this turns away
    // 0.
    if (error != std::errc() || end != text.data() + text.size() || id < 1) return std::nullopt;
    return id;
}

// The Host header, as far as it is a host name or address and a port: what the table's links
// to recordings are made of.
std::string recordingBase(const httplib::Request& request)
{
    const std::string host = request.get_header_value("Host");
    // The client chooses this header and the page's links are built from it: one with any other
    // character, such as a quote or a slash, gives an empty base.
    const bool plain = !host.empty() && host.size() <= 255 && std::all_of(host.begin(), host.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == ':' || c == '[' || c == ']';
    });
    return plain ? "http://" + host : "";
}

}  // namespace

// What the handlers share. Members are made in the order declared, so options must stay ahead of
// pool and rateLimit, which are built from it. They are destroyed in reverse, the server before
// the pool its handlers use. The options and the store are held by reference and must outlive
// this.
struct HttpApi::State {
    State(const ServerOptions& serverOptions, ScoreStore& scoreStore, CheckSetup setup)
        : options(serverOptions),
          store(scoreStore),
          checkSetup(std::move(setup)),
          pool(options.checks, options.queueLength),
          rateLimit(options.submissionsPerMinute, options.submissionsPerMinute)
    {
    }

    void allowOrigin(const httplib::Request& request, httplib::Response& response) const
    {
        // The routes' own handlers and the handler after them both come here: the header once.
        if (response.has_header("Access-Control-Allow-Origin")) return;
        const std::string origin = request.get_header_value("Origin");
        // The whole origin must equal a listed one. Without the header a browser keeps the answer
        // from the page that asked.
        if (origin.empty() ||
            std::find(options.origins.begin(), options.origins.end(), origin) == options.origins.end())
            return;
        response.set_header("Access-Control-Allow-Origin", origin);
        // Tells caches that the answer depends on the asking origin, so that one origin's copy is
        // not served to another.
        response.set_header("Vary", "Origin");
    }

    void submit(const httplib::Request& request, httplib::Response& response);
    void routes();

    const ServerOptions& options;
    ScoreStore& store;
    CheckSetup checkSetup;
    CheckPool pool;
    RateLimit rateLimit;
    httplib::Server server;
    // Written by the thread in serve and polled by the one in stop, hence atomic.
    std::atomic<bool> serveEnded = false;
    // Stays -1 until a bind succeeds.
    int port = -1;
};

void HttpApi::State::submit(const httplib::Request& request, httplib::Response& response)
{
    // Asked before the name or the body is looked at, so malformed submissions go through the
    // limit as well.
    if (!rateLimit.take(request.remote_addr, RateLimit::Clock::now())) {
        response.set_header("Retry-After", "60");
        return sendError(response, 429, "too many runs from this address; try again in a minute");
    }
    const std::string name = request.get_param_value("name");
    if (!isPlayerName(name)) return sendError(response, 400, "the name is three printable ASCII characters");
    const std::string& recording = request.body;
    if (recording.empty()) return sendError(response, 400, "the body is empty: it must be the run's recording");
    const std::string hash = sha256Hex(recording);
    // Spares a check for a known recording. Two equal submissions can both pass here while neither
    // is stored yet; store.enter below settles that.
    if (store.hasRecording(hash)) return sendError(response, 409, "this recording was entered before");

    // The recording is copied into the task, which a pool worker runs. No future comes back when
    // the queue is full, and the client is asked to wait ten seconds.
    auto checked = pool.submit([this, recording] { return checkRun(checkSetup, recording); });
    if (!checked) {
        response.set_header("Retry-After", "10");
        return sendError(response, 503, "the server is checking as many runs as it can; try again shortly");
    }
    // Blocks this thread until a worker has run the check. An exception thrown by the check comes
    // out of get and ends in the exception handler's 500.
    const CheckResult result = checked->get();
    // Every outcome but Verified answers and returns here: 400 and 422 lay the refusal to what was
    // sent, 500 to the server's own check.
    switch (result.outcome) {
    case CheckResult::Outcome::NotRecording: return sendError(response, 400, "not a recording: " + result.reason);
    case CheckResult::Outcome::Refused: return sendError(response, 422, result.reason);
    case CheckResult::Outcome::Failed: return sendError(response, 500, result.reason);
    case CheckResult::Outcome::Verified: break;
    }
    std::vector<NewEntry> entries;
    // Only chooses the wording of the refusal below: three ended games that all scored 0 get the
    // first text, a recording without an ended game the second.
    bool anyEnded = false;
    for (const CheckedGame& game : result.games) {
        anyEnded = true;
        // As on the local list: only the default options count, and a score of 0 never enters.
        if (game.defaultOptions && game.score > 0) entries.push_back({name, game.score, game.level, game.stateHash});
    }
    if (entries.empty()) {
        return sendError(
            response, 422,
            anyEnded ? "no game in it was played with the default options and scored" : "no game ended in it");
    }
    const auto now =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch());
    // One recording can hold several games, so the entries go in together under its hash, all with
    // the same name and time. An empty result is a duplicate that the earlier hasRecording could
    // not rule out.
    const auto entered = store.enter(hash, recording, entries, now.count());
    if (!entered) return sendError(response, 409, "this recording, or every game in it, was entered before");
    Json list = Json::array();
    for (const Entry& entry : *entered) {
        list.push_back({{"id", entry.id},
                        {"name", entry.name},
                        {"score", entry.score},
                        {"level", entry.level},
                        {"rank", entry.rank}});
    }
    sendJson(response, 201, Json{{"entries", list}});
}

void HttpApi::State::routes()
{
    server.Post("/api/runs",
                [this](const httplib::Request& request, httplib::Response& response) { submit(request, response); });
    server.Get("/api/table", [this](const httplib::Request& request, httplib::Response& response) {
        const auto offset = numberParam(request, "offset", 0, 0, 1000000000);
        const auto limit = numberParam(request, "limit", kDefaultPage, 1, kLargestPage);
        if (!offset || !limit) return sendError(response, 400, "offset is 0 or more, limit 1 to 100");
        Json list = Json::array();
        for (const Entry& entry : store.table(*offset, *limit)) list.push_back(entryJson(entry));
        sendJson(response, 200, Json{{"total", store.total()}, {"entries", list}});
    });
    // The pattern must match the whole path, so this route does not catch the recording path
    // below. An id of 19 digits matches neither and gets the error handler's 404.
    server.Get(R"(/api/runs/(\d{1,18}))", [this](const httplib::Request& request, httplib::Response& response) {
        const auto id = idParam(request);
        const auto entry = id ? store.entry(*id) : std::nullopt;
        if (!entry) return sendError(response, 404, "no such entry");
        sendJson(response, 200, entryJson(*entry));
    });
    server.Get(R"(/api/runs/(\d{1,18})/recording)",
               [this](const httplib::Request& request, httplib::Response& response) {
                   const auto id = idParam(request);
                   const auto recording = id ? store.recording(*id) : std::nullopt;
                   if (!recording) return sendError(response, 404, "no such entry");
                   // Makes a browser save the recording rather than show it: entry 42 arrives as
                   // tangleroo-42.demo.
                   response.set_header("Content-Disposition",
                                       "attachment; filename=\"tangleroo-" + std::to_string(*id) + ".demo\"");
                   response.set_content(*recording, "application/octet-stream");
               });
    server.Get("/healthz", [this](const httplib::Request&, httplib::Response& response) {
        // The status alone tells a monitor the state, without reading the body.
        const bool healthy = store.healthy();
        sendJson(response, healthy ? 200 : 503, Json{{"status", healthy ? "ok" : "the database does not answer"}});
    });
    server.Get("/", [this](const httplib::Request& request, httplib::Response& response) {
        const auto offset = numberParam(request, "offset", 0, 0, 1000000000);
        if (!offset) return sendError(response, 400, "offset is 0 or more");
        const std::string page =
            tablePage(store.table(*offset, kLargestPage), store.total(), options.replayPage, recordingBase(request));
        // The page may use inline styles and load nothing else: a script or an image added to it
        // stays blocked until this policy names it.
        response.set_header("Content-Security-Policy", "default-src 'none'; style-src 'unsafe-inline'");
        response.set_content(page, "text/html; charset=utf-8");
    });
    // Browsers send this request ahead of a cross-origin POST whose content type is not one of the
    // plain form types. They may keep the answer for up to 86400 seconds, one day.
    server.Options(R"(/api/.*)", [this](const httplib::Request& request, httplib::Response& response) {
        allowOrigin(request, response);
        response.set_header("Access-Control-Allow-Methods", "GET, POST");
        response.set_header("Access-Control-Allow-Headers", "Content-Type");
        response.set_header("Access-Control-Max-Age", "86400");
        response.status = 204;
    });
    server.set_post_routing_handler([this](const httplib::Request& request, httplib::Response& response) {
        allowOrigin(request, response);
        // Holds browsers to the declared content type, which matters for recordings, whose bytes
        // come from players.
        response.set_header("X-Content-Type-Options", "nosniff");
    });
    // The library's own refusals (a body over the limit, an unknown path, a bad request) get
    // a reason in the API's form too.
    server.set_error_handler(
        httplib::Server::HandlerWithResponse([this](const httplib::Request& request, httplib::Response& response) {
            // The library calls this for the routes' own error answers too; those have their body
            // already and must keep their reason.
            if (!response.body.empty()) return httplib::Server::HandlerResponse::Unhandled;
            allowOrigin(request, response);
            const int status = response.status;
            sendError(response, status,
                      status == 413 ? "the recording is larger than the " + std::to_string(options.largestRecording) +
                                          " bytes a run may take"
                      : status == 404 ? "no such address"
                                      : "bad request");
            return httplib::Server::HandlerResponse::Handled;
        }));
    // Takes whatever a handler throws. The exception's own text is not passed on to the client.
    server.set_exception_handler([](const httplib::Request&, httplib::Response& response, std::exception_ptr) {
        sendError(response, 500, "the server failed to answer; the table is unchanged");
    });
}

HttpApi::HttpApi(const ServerOptions& options, ScoreStore& store, CheckSetup checkSetup)
    : state_(std::make_unique<State>(options, store, std::move(checkSetup)))
{
    State& state = *state_;
    // A submission holds its thread while its run is checked: the reads keep threads of
    // their own beside every check running and waiting.
    const size_t threads = options.checks + options.queueLength + 16;
    // The library owns and deletes the pool. With 2 checks and a queue of 8 it has 26 threads: at
    // most 10 submissions wait for a check, which leaves 16 for everything else.
    state.server.new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
    // A longer body is refused with 413 before submit is called.
    state.server.set_payload_max_length(options.largestRecording);
    // The answer's header and body go in separate writes: without this, Nagle's algorithm
    // holds the body for the client's delayed acknowledgement, some 40 ms.
    state.server.set_tcp_nodelay(true);
    // Ten seconds without progress end a connection, so a stalled client gives its thread back.
    state.server.set_read_timeout(10, 0);
    state.server.set_write_timeout(10, 0);
    state.server.set_keep_alive_max_count(1000);
    // A kept connection occupies a thread even while idle; after five quiet seconds that thread is
    // free again.
    state.server.set_keep_alive_timeout(5);
    state.routes();
}

// Defined here, where State is complete, as the unique_ptr needs in order to delete it.
HttpApi::~HttpApi() = default;

int HttpApi::bind()
{
    State& state = *state_;
    // Port 0 lets the system pick a free port, and the caller learns the number from the result. A
    // failed bind returns -1 either way.
    if (state.options.port == 0) {
        state.port = state.server.bind_to_any_port(state.options.host);
    } else if (state.server.bind_to_port(state.options.host, state.options.port)) {
        state.port = state.options.port;
    }
    return state.port;
}

// Needs a successful bind before it, and holds the calling thread until the server stops.
bool HttpApi::serve()
{
    const bool served = state_->server.listen_after_bind();
    // Set after a failed start as well: stop would otherwise wait without end for a server that
    // never ran.
    state_->serveEnded = true;
    return served;
}

// Must be called from another thread than serve. If serve is never called, this does not return.
void HttpApi::stop()
{
    // The library stops only a server that has begun to serve: a signal that comes between
    // the bind and the serve waits for it (or for the serve to have failed) rather than being
    // lost, which left the server running.
    while (!state_->server.is_running() && !state_->serveEnded)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    state_->server.stop();
}

}  // namespace scores
