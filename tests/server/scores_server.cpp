/*
 * Runs the score server as a child process for the tests and talks to it over HTTP. The
 * constructor reads the port from the server's own output, and client() builds connections to that
 * port, so started() must hold before a client is of use. Recordings come from a separate headless
 * run, whose files are read back into an HonestRun. Both request helpers pass through answerOf,
 * which turns a lost connection into status 0.
 */
#include "server/scores_server.h"

#include <signal.h>

#include <regex>

#include "support/files.h"
#include "support/scenario.h"
#include "support/wait.h"

namespace tangleroo::testing {

ScoresServer::ScoresServer(const std::string& database, const std::vector<std::string>& args)
{
    std::vector<std::string> command = {
        TANGLEROO_SCORES_EXECUTABLE, "--listen",  "127.0.0.1:0",           "--database", database, "--program",
        TANGLEROO_EXECUTABLE,        "--picture", TANGLEROO_TITLE_PICTURE, "--checks",   "2"};
#ifdef TANGLEROO_SANITIZED
    // A sanitizer's build reserves far more address space than any limit that means something.
    command.insert(command.end(), {"--check-memory-mb", "0"});
#endif
    command.insert(command.end(), args.begin(), args.end());
    process_ = std::make_unique<Process>(ProcessSetup{.args = command, .directory = {}, .environment = {}});
    static const std::regex listening(R"(listening on 127\.0\.0\.1:(\d+))");
    std::smatch match;
    std::string output;
    // Also stops when the process has ended, so a failed start is not waited out to the time
    // limit.
    waitUntil([&] {
        output = process_->output();
        return std::regex_search(output, match, listening) || process_->ended();
    });
    // The wait may have ended without a match; port_ then stays 0 and started() is false.
    if (std::regex_search(output, match, listening)) port_ = std::stoi(match[1]);
}

httplib::Client ScoresServer::client() const
{
    httplib::Client client("127.0.0.1", port_);
    client.set_read_timeout(120, 0);
    client.set_connection_timeout(10, 0);
    return client;
}

void ScoresServer::killHard()
{
    kill(process_->pid(), SIGKILL);
    // Returns only once the process is gone, so a next server can open the same database.
    process_->wait();
}

std::string shortGameScript() { return readFile(fixture("scores/short_game.script")); }

HonestRun recordRun(const std::string& script, int64_t epochSeconds,
                    const std::vector<std::pair<std::string, std::string>>& contents)
{
    ScenarioOptions options;
    options.files = {TANGLEROO_TITLE_PICTURE};
    options.contents = contents;
    options.args = {"--record", "run.demo", "--epoch", std::to_string(epochSeconds), "--account", "account.json"};
    const ScenarioRun run = runScenario(script, options);
    HonestRun honest{run.file("run.demo"), {}};
    const nlohmann::json account = nlohmann::json::parse(run.file("account.json"));
    for (const auto& game : account["games"]) {
        honest.scores.push_back(game["score"]);
    }
    return honest;
}

namespace {

Answer answerOf(const httplib::Result& result)
{
    // A body that is not JSON becomes a discarded value instead of an exception, and the status
    // can still be checked.
    if (!result) return {};
    return {result->status, nlohmann::json::parse(result->body, nullptr, false)};
}

}  // namespace

Answer postRun(httplib::Client& client, const std::string& recording, const std::string& name)
{
    // Encoding lets names with markup, quotes or line breaks arrive as they are.
    return answerOf(client.Post("/api/runs?name=" + httplib::detail::encode_query_param(name), recording,
                                "application/octet-stream"));
}

Answer getJson(httplib::Client& client, const std::string& path) { return answerOf(client.Get(path)); }

}  // namespace tangleroo::testing
