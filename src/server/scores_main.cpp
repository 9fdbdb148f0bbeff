// tangleroo-scores: the online high-score table. It links nothing of the game or the PC: each
// submitted run is checked by the program itself, run as a child (run_check.h).
#include <signal.h>
#include <unistd.h>

#include <filesystem>
#include <iostream>
#include <thread>

#include "server/http_api.h"
#include "server/run_check.h"
#include "server/score_store.h"
#include "server/server_options.h"

namespace {

namespace fs = std::filesystem;

// The tangleroo installed beside this server.
std::string programBeside()
{
    std::error_code failed;
    const fs::path self = fs::read_symlink("/proc/self/exe", failed);
    return failed ? std::string("tangleroo") : (self.parent_path() / "tangleroo").string();
}

int remove(const scores::ServerOptions& options, scores::ScoreStore& store)
{
    if (!store.remove(options.removeId)) {
        std::cerr << "tangleroo-scores: there is no entry " << options.removeId << "\n";
        return 1;
    }
    std::cout << "tangleroo-scores: entry " << options.removeId << " removed\n";
    return 0;
}

int serve(scores::ServerOptions options, scores::ScoreStore& store)
{
    scores::CheckSetup setup;
    const auto program = scores::findProgram(options.program.empty() ? programBeside() : options.program);
    const auto prlimit = scores::findProgram("prlimit");
    if (!program) {
        std::cerr << "tangleroo-scores: cannot run the program that checks runs (--program)\n";
        return 1;
    }
    if (!prlimit) {
        std::cerr << "tangleroo-scores: util-linux's prlimit is not on PATH; runs are not checked without limits\n";
        return 1;
    }
    if (!options.picture.empty() && !fs::is_regular_file(options.picture)) {
        std::cerr << "tangleroo-scores: no title picture at '" << options.picture << "'\n";
        return 1;
    }
    setup.program = *program;
    setup.prlimit = *prlimit;
    setup.picture = options.picture.empty() ? std::string() : fs::absolute(options.picture).string();
    setup.limits = options.limits;
    if (options.checks == 0) options.checks = std::max(1u, std::thread::hardware_concurrency());

    // SIGINT and SIGTERM are taken by one thread of their own, which stops the server; every
    // other thread has them blocked, and a check's child starts with none blocked.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    signal(SIGPIPE, SIG_IGN);

    scores::HttpApi api(options, store, setup);
    const int port = api.bind();
    if (port < 0) {
        std::cerr << "tangleroo-scores: cannot listen on " << options.host << ":" << options.port << "\n";
        return 1;
    }
    std::cout << "tangleroo-scores: listening on " << options.host << ":" << port << std::endl;
    std::thread stopper([&api, stopSignals] {
        int signalNumber = 0;
        sigwait(&stopSignals, &signalNumber);
        api.stop();
    });
    const bool served = api.serve();
    // The stopper waits for a signal; one sent to ourselves ends it when serving ended first.
    if (!served) kill(getpid(), SIGTERM);
    stopper.join();
    return served ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv)
{
    const auto parsed = scores::parseServerOptions({argv + 1, argv + argc});
    if (!parsed.options) {
        std::cerr << "tangleroo-scores: " << parsed.error << "\n" << scores::kServerUsage;
        return 2;
    }
    const scores::ServerOptions& options = *parsed.options;
    switch (options.command) {
    case scores::ServerOptions::Command::Help:
        std::cout << scores::kServerUsage << "\n" << scores::kServerHelp;
        return 0;
    case scores::ServerOptions::Command::Version:
        std::cout << "tangleroo-scores " << TANGLEROO_VERSION << "\n";
        return 0;
    default: break;
    }
    std::unique_ptr<scores::ScoreStore> store;
    try {
        store = scores::ScoreStore::open(options.database);
    } catch (const std::exception& error) {
        std::cerr << "tangleroo-scores: " << error.what() << "\n";
        return 1;
    }
    if (options.command == scores::ServerOptions::Command::Remove) return remove(options, *store);
    return serve(options, *store);
}
