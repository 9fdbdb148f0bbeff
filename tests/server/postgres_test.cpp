// Two score servers on one PostgreSQL, as behind a load balancer: each enters runs into the
// one table, both serve the same table, and a recording entered through one is refused by
// the other. The cluster is the test's own, in a temporary directory, reached only through a
// Unix socket there; PostgreSQL refuses to run as root, so as root (as CI runs) it runs as
// the unprivileged user nobody.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "server/scores_server.h"
#include "support/files.h"
#include "support/process.h"
#include "support/scenario.h"
#include "support/scratch_directory.h"

namespace tangleroo::testing {
namespace {

namespace fs = std::filesystem;

// The newest installed PostgreSQL's programs, as Debian lays them out; empty without one.
fs::path postgresPrograms()
{
    // Each entry is the bin directory of one installed version, such as
    // /usr/lib/postgresql/15/bin.
    std::vector<fs::path> found;
    // With an error code given, a missing directory yields an empty iteration instead of an
    // exception, so a machine without PostgreSQL gets the empty path.
    std::error_code none;
    for (const auto& entry : fs::directory_iterator("/usr/lib/postgresql", none)) {
        // A version directory can hold the client programs alone, so initdb decides whether a
        // server is there.
        if (fs::exists(entry.path() / "bin" / "initdb")) found.push_back(entry.path() / "bin");
    }
    // Versions are compared as numbers: as text "9" would sort after "15". The version is the name
    // of the directory above bin.
    std::sort(found.begin(), found.end(), [](const fs::path& a, const fs::path& b) {
        return std::stoi(a.parent_path().filename().string()) < std::stoi(b.parent_path().filename().string());
    });
    return found.empty() ? fs::path() : found.back();
}

// Sets up and starts a cluster in its constructor. A failure is kept as text in error() instead of
// being thrown, so a user checks that before using uri().
class PostgresCluster {
public:
    explicit PostgresCluster(const fs::path& programs) : programs_(programs)
    {
        // Others get execute permission alone: nobody can pass through to the two directories
        // inside but cannot list this one.
        fs::permissions(directory_.path(), fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
        fs::create_directory(data());
        fs::create_directory(socket());
        // initdb and the server insist on owning the data directory, and the server must create
        // its socket in the other; giving them away takes root.
        if (geteuid() == 0) {
            for (const fs::path& path : {data(), socket()}) {
                if (chown(path.c_str(), kNobody, kNobody) != 0) error_ = "cannot give " + path.string() + " to nobody";
            }
        }
        if (!error_.empty()) return;
        const auto made = run({"initdb", "-D", data().string(), "-U", "tangleroo", "-A", "trust", "--no-sync", "-E",
                               "UTF8", "--locale=C"});
        if (made.status != 0) {
            error_ = "initdb: " + made.output + made.errors;
            return;
        }
        // With -w, pg_ctl returns once the server accepts connections or 120 seconds have passed,
        // so clients may connect straight away. Turning fsync off costs nothing here, as the data
        // does not outlive the test.
        const auto started = run({"pg_ctl", "-D", data().string(), "-l", (data() / "log").string(), "-w", "-t", "120",
                                  "-o", "-c listen_addresses='' -c fsync=off -k " + socket().string(), "start"});
        if (started.status != 0) error_ = "pg_ctl start: " + started.output + started.errors;
        running_ = error_.empty();
    }
    ~PostgresCluster()
    {
        // Waits for the stop, because directory_ is destroyed after this body and the server must
        // not be using it by then.
        if (running_) run({"pg_ctl", "-D", data().string(), "-m", "immediate", "-w", "stop"});
    }

    const std::string& error() const { return error_; }
    // libpq takes a host that begins with a slash as the directory of a Unix socket. The user is
    // the superuser initdb made, and postgres is a database that initdb creates.
    std::string uri() const { return "postgresql:///postgres?host=" + socket().string() + "&user=tangleroo"; }

private:
    static constexpr uid_t kNobody = 65534;

    fs::path data() const { return directory_ / "data"; }
    fs::path socket() const { return directory_ / "socket"; }

    // Takes a bare program name first. It becomes a full path before runuser is put in front,
    // since afterwards args[0] is runuser; the "--" keeps runuser from reading the program's own
    // options.
    ProcessResult run(std::vector<std::string> args) const
    {
        args[0] = (programs_ / args[0]).string();
        if (geteuid() == 0) args.insert(args.begin(), {"runuser", "-u", "nobody", "--"});
        return runProcess({.args = args, .directory = directory_.path(), .environment = {}});
    }

    fs::path programs_;
    ScratchDirectory directory_{"tangleroo-postgres"};
    std::string error_;
    bool running_ = false;
};

TEST(ScoresServerPostgres, TwoServersOnOneDatabaseAcceptAndServeTheSameTable)
{
    const fs::path programs = postgresPrograms();
    if (programs.empty()) {
        GTEST_SKIP() << "PostgreSQL's server is not installed (Debian's postgresql package; make test installs it)";
    }
    PostgresCluster cluster(programs);
    ASSERT_EQ(cluster.error(), "");

    // Declared after the cluster, both servers are destroyed before it stops.
    ScoresServer first(cluster.uri());
    ASSERT_TRUE(first.started()) << first.errors();
    ScoresServer second(cluster.uri());
    ASSERT_TRUE(second.started()) << second.errors();
    auto one = first.client();
    auto other = second.client();

    const HonestRun shorter = recordRun(shortGameScript());
    const HonestRun longer = recordRun(readFile(fixture("recording/long_game.script")));
    const Answer a = postRun(one, shorter.recording, "ONE");
    ASSERT_EQ(a.status, 201) << a.body;
    EXPECT_EQ(a.body["entries"][0]["score"], shorter.scores.at(0));
    const Answer b = postRun(other, longer.recording, "TWO");
    ASSERT_EQ(b.status, 201) << b.body;
    EXPECT_EQ(b.body["entries"][0]["rank"], 1);
    // This server never received the shorter run itself, so the refusal has to come from the
    // shared database.
    EXPECT_EQ(postRun(other, shorter.recording, "ONE").status, 409);

    const Answer tableOne = getJson(one, "/api/table");
    EXPECT_EQ(tableOne.body["total"], 2);
    EXPECT_EQ(tableOne.body, getJson(other, "/api/table").body);
    EXPECT_EQ(tableOne.body["entries"][0]["name"], "TWO");
    const auto recording =
        other.Get("/api/runs/" + std::to_string(a.body["entries"][0]["id"].get<int64_t>()) + "/recording");
    ASSERT_TRUE(recording);
    EXPECT_EQ(recording->body, shorter.recording);
}

}  // namespace
}  // namespace tangleroo::testing
