// The score server end to end over SQLite: honest runs from the headless host enter with the
// score the game showed; every forgery and malformed request is refused with its status and a
// reason, and leaves the database as it was; the table, its page and the recordings read back.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <functional>
#include <string>
#include <vector>

#include "pc/recording_format.h"
#include "server/scores_server.h"
#include "support/files.h"
#include "support/scenario.h"
#include "support/scratch_directory.h"

namespace tangleroo::testing {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;
namespace recording = pc::recording;

// The options screen (Invincible, at its label), then back to the menu and the short game.
constexpr char kInvincibleFirst[] = "wait 1000\nclick 40 188\nwait 500\nclick 40 52\nwait 200\nclick 30 188\n";
// Number of Players set to 3.
constexpr char kThreeShootersFirst[] =
    "wait 1000\nclick 40 188\nwait 500\nclick 40 68\nwait 200\ntype 3\nkey enter\nwait 200\nclick 30 188\n";

// What the database holds: its runs, its entries, and the table as the API gives it.
struct Contents {
    // Stays -1 when the count could not be read, which tells a failure from an empty table's 0.
    int64_t recordings = -1;
    int64_t entries = -1;
    std::string table;
    // Compares both counts and the table's text, so a changed order or name shows even when the
    // counts agree.
    bool operator==(const Contents&) const = default;
};

// Runs a query that gives one number; -1 when it cannot be prepared or gives no row.
int64_t countOf(sqlite3* db, const char* sql)
{
    sqlite3_stmt* statement = nullptr;
    int64_t count = -1;
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK && sqlite3_step(statement) == SQLITE_ROW) {
        count = sqlite3_column_int64(statement, 0);
    }
    // Finalizing a null statement does nothing, so the failed prepare needs no case of its own.
    sqlite3_finalize(statement);
    return count;
}

// Gives each test a server on a fresh database and one honest run that has not been sent yet. A
// test that needs server options calls start() again; the database file and honest_ stay as they
// are.
class ScoresServerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        start();
        honest_ = recordRun(shortGameScript());
        // The tests take scores[0] as the score of the whole recording, which holds only while the
        // script plays a single game.
        ASSERT_EQ(honest_.scores.size(), 1u);
    }

    void start(const std::vector<std::string>& args = {})
    {
        // The old server goes before the new one is made. Assigning alone would build the new one
        // first and have two servers on one database file.
        server_.reset();
        server_ = std::make_unique<ScoresServer>("sqlite:" + database(), args);
        ASSERT_TRUE(server_->started()) << server_->errors();
    }

    std::string database() const { return (directory_ / "table.db").string(); }
    httplib::Client client() const { return server_->client(); }

    // Looks from two sides: the counts come from the file through a read-only connection beside
    // the running server, the table from the server itself. A row written but not shown would
    // appear in the first, a wrong answer in the second.
    Contents contents() const
    {
        Contents found;
        sqlite3* db = nullptr;
        if (sqlite3_open_v2(database().c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
            found.recordings = countOf(db, "SELECT COUNT(*) FROM recordings");
            found.entries = countOf(db, "SELECT COUNT(*) FROM entries");
        }
        // SQLite can hand out a handle even when opening fails, so it is closed in both cases.
        sqlite3_close(db);
        auto http = client();
        const auto table = http.Get("/api/table?limit=100");
        if (table) found.table = table->body;
        return found;
    }

    // Changes the fixture's own honest run; the static overload below does the work and takes
    // another recording.
    std::string forged(const std::function<void(recording::Recording&)>& change) const
    {
        return forged(honest_.recording, change);
    }
    // Parses the recording, lets `change` alter the parsed form and encodes it again. The forgery
    // thus keeps the file format, so the server has to find it by its content and not by a parse
    // error.
    static std::string forged(const std::string& honest, const std::function<void(recording::Recording&)>& change)
    {
        const std::vector<uint8_t> bytes(honest.begin(), honest.end());
        auto parsed = recording::parseRecording(bytes);
        EXPECT_TRUE(parsed.recording) << parsed.error;
        change(*parsed.recording);
        const std::vector<uint8_t> out = recording::encodeRecording(*parsed.recording);
        return {out.begin(), out.end()};
    }

    // Declared before server_, so the server is destroyed before its directory.
    ScratchDirectory directory_{"tangleroo-scores-test"};
    std::unique_ptr<ScoresServer> server_;
    HonestRun honest_;
};

TEST_F(ScoresServerTest, AnHonestRunEntersWithTheScoreTheGameShowedAndReadsBack)
{
    auto http = client();
    // Three characters is a length the server accepts, so this name gets in and puts the page's
    // escaping to the test further down.
    const Answer entered = postRun(http, honest_.recording, "<b>");
    ASSERT_EQ(entered.status, 201) << entered.body;
    ASSERT_EQ(entered.body["entries"].size(), 1u);
    const auto& entry = entered.body["entries"][0];
    EXPECT_EQ(entry["score"], honest_.scores[0]);
    // Without this, a game that scored nothing would let the comparison above pass on two zeros.
    EXPECT_GT(honest_.scores[0], 0u);
    EXPECT_EQ(entry["name"], "<b>");
    EXPECT_EQ(entry["level"], 1);
    EXPECT_EQ(entry["rank"], 1);
    const int64_t id = entry["id"];

    const Answer one = getJson(http, "/api/runs/" + std::to_string(id));
    EXPECT_EQ(one.status, 200);
    EXPECT_EQ(one.body["score"], honest_.scores[0]);
    const auto recordingBack = http.Get("/api/runs/" + std::to_string(id) + "/recording");
    ASSERT_TRUE(recordingBack);
    EXPECT_EQ(recordingBack->body, honest_.recording);

    // A better run from another player goes above it.
    const HonestRun better = recordRun(readFile(fixture("recording/long_game.script")));
    // The rank of 1 expected below rests on this.
    ASSERT_GT(better.scores.at(0), honest_.scores[0]);
    // The space at the end belongs to the name and must come back from the table unchanged.
    const Answer second = postRun(http, better.recording, "ZZ ");
    ASSERT_EQ(second.status, 201) << second.body;
    EXPECT_EQ(second.body["entries"][0]["rank"], 1);
    const Answer table = getJson(http, "/api/table?offset=0&limit=20");
    EXPECT_EQ(table.body["total"], 2);
    EXPECT_EQ(table.body["entries"][0]["name"], "ZZ ");
    EXPECT_EQ(table.body["entries"][1]["rank"], 2);
    // Skipping one row leaves the second, which is the first run entered.
    EXPECT_EQ(getJson(http, "/api/table?offset=1&limit=1").body["entries"][0]["id"], id);

    // The page escapes the name; nothing over HTTP removes an entry.
    const auto page = http.Get("/");
    ASSERT_TRUE(page);
    EXPECT_THAT(page->body, HasSubstr("&lt;b&gt;"));
    EXPECT_THAT(page->body, Not(HasSubstr("<b>")));
    // Only an answer of some kind is required here; the total of 2 afterwards is what shows that
    // the entry is still there.
    const auto removal = http.Delete("/api/runs/" + std::to_string(id));
    ASSERT_TRUE(removal);
    EXPECT_EQ(getJson(http, "/api/table").body["total"], 2);
    EXPECT_EQ(getJson(http, "/healthz").status, 200);
    EXPECT_EQ(getJson(http, "/api/runs/999").status, 404);
}

TEST_F(ScoresServerTest, ALaterRunOfTheSameSessionEntersOnlyItsNewGame)
{
    // A client sends the run so far at each game's end, so the run after a second game holds
    // the first one too, played alike.
    auto http = client();
    ASSERT_EQ(postRun(http, honest_.recording, "ONE").status, 201);
    const std::string backToTheMenu = "type ONE\nkey enter\nwait 200\nkey enter\nwait 500\nkey esc\nwait 500\n";
    // Recorded with the same default calendar as honest_, so the first game is played alike. Equal
    // scores below confirm it; were the games different, the server would have two new ones to
    // enter.
    const HonestRun session = recordRun(shortGameScript() + backToTheMenu + shortGameScript());
    ASSERT_EQ(session.scores.size(), 2u);
    EXPECT_EQ(session.scores[0], honest_.scores[0]);
    const Answer later = postRun(http, session.recording, "ONE");
    ASSERT_EQ(later.status, 201) << later.body;
    ASSERT_EQ(later.body["entries"].size(), 1u);
    // The one new entry must carry the second game's score, not the first's.
    EXPECT_EQ(later.body["entries"][0]["score"], session.scores[1]);
    EXPECT_EQ(getJson(http, "/api/table").body["total"], 2);
}

TEST_F(ScoresServerTest, EveryForgeryIsRefusedAndLeavesTheDatabaseAsItWas)
{
    // Refused submissions count against the rate as well, so a low limit would answer later cases
    // with 429 and hide the status they are meant to get.
    start({"--per-minute", "1000"});
    auto http = client();
    ASSERT_EQ(postRun(http, honest_.recording, "ABC").status, 201);
    // A run that begins with a high-score list, whose scores a forger could change: the
    // default list with 1000 points in its first row.
    std::string list(380, '\0');
    // Lays out 20 rows by column: four bytes each from 0, two each from 80 and from 160, nine each
    // from 200, which makes 380. For row 19 the writes go to 76, 198 and 371. The texts are one
    // byte shorter than their places, so the zero after each stays.
    for (int row = 0; row < 20; ++row) {
        list.replace(4 * row, 3, "---");
        list[160 + 2 * row] = 1;
        // The question marks are escaped because two of them followed by a slash form a trigraph,
        // which older C++ modes read as a backslash. The text is eight characters long.
        list.replace(200 + 9 * row, 8, "\?\?/\?\?/\?\?");
    }
    // Low byte first: 1000 is 0x03E8, so byte 80 gets 0xE8 and byte 81 gets 0x03.
    list[80] = static_cast<char>(1000 & 0xff);
    list[81] = static_cast<char>(1000 >> 8);
    // Another calendar makes this another game than honest_: in 16 bits 1000000 leaves 16960,
    // while the default 946728000 leaves 60480. Otherwise the server would refuse it as entered
    // before.
    const HonestRun withList = recordRun(shortGameScript(), 1000000, {{"tangl.dat", list}});
    ASSERT_EQ(postRun(http, withList.recording, "DEF").status, 201);
    const Contents before = contents();
    // Also makes sure the counts were read, since two failed readings would compare equal later.
    ASSERT_EQ(before.entries, 2);

    // Flipping this bit turns 0xE8 into 0xA8, so the best score of 1000 becomes 936 while the rest
    // of the recording stays as it was.
    const auto changeScoreOfList = [](recording::Recording& r) {
        // The list the run began with: its best score's low byte.
        ASSERT_TRUE(r.header.highScoreFile);
        (*r.header.highScoreFile)[80] ^= 0x40;
    };
    // One request with the answer it must get. `what` labels a failure, and `reason` is a part of
    // the error text, not the whole.
    struct Case {
        const char* what;
        std::string body;
        std::string name;
        int status;
        const char* reason;
    };
    // An honest run not entered yet, for the requests that are wrong only in their name.
    const HonestRun fresh = recordRun(shortGameScript(), 2000000);
    // Three bytes fewer leaves the end of the file incomplete, so parsing fails with 400. The case
    // that drops whole entries still parses and gets 422.
    std::string cutInEntry = honest_.recording.substr(0, honest_.recording.size() - 3);
    std::string otherVersion = honest_.recording;
    // One byte is enough for the parser to turn the file away, before any game is played again.
    otherVersion[8] = 2;
    std::string trailerHash = honest_.recording;
    // Flipping one bit gives a different byte whatever the hash was.
    trailerHash.back() = static_cast<char>(trailerHash.back() ^ 1);
    // The status tells how far a request got: 400 for a bad name or an unreadable body, 413 for
    // size, 422 for a readable recording that breaks a rule or does not verify, 409 for games
    // already in the table. The name cases use the fresh run so that a 409 cannot stand in for the
    // expected 400. The claim of hours adds 18,000,000,000 microseconds, which needs the 64-bit
    // constant.
    const std::vector<Case> cases = {
        {"the same recording again", honest_.recording, "ABC", 409, "entered before"},
        // The calendar seeds the game at each life by its seconds in 16 bits: 65536 s later the
        // same inputs play the same game, in a recording of other bytes.
        {"the same game recorded again with another calendar",
         recordRun(shortGameScript(), 946728000 + 65536).recording, "ABC", 409, "every game in it, was entered before"},
        {"a score byte of the list changed", forged(withList.recording, changeScoreOfList), "ABC", 422,
         "does not verify"},
        {"an input changed", forged([](recording::Recording& r) {
             // Alters the first key input and stops. Character and scan code change together (0x2d
             // is the X key), so the event is still a key a keyboard can send.
             for (auto& entry : r.entries) {
                 if (entry.kind == recording::Entry::Kind::Input && entry.event.kind == pc::InputEvent::Kind::Key) {
                     entry.event.a = 'x';
                     entry.event.b = 0x2d;
                     return;
                 }
             }
         }),
         "ABC", 422, "does not verify"},
        {"cut after half its entries", forged([](recording::Recording& r) {
             r.entries.resize(r.entries.size() / 2);
             // Without this the old trailer would follow half the entries, and the refusal would
             // be for another reason.
             r.trailer.reset();
         }),
         "ABC", 422, "no trailer"},
        {"cut inside an entry", cutInEntry, "ABC", 400, "not a recording"},
        {"two inputs swapped", forged([](recording::Recording& r) {
             // Written as i + 1 < size() because size() - 1 would wrap around for an empty list.
             for (size_t i = 0; i + 1 < r.entries.size(); ++i) {
                 // The two events must differ: swapping equal ones would give back the honest
                 // recording, which is refused with 409 instead.
                 if (r.entries[i].kind == recording::Entry::Kind::Input &&
                     r.entries[i + 1].kind == recording::Entry::Kind::Input &&
                     !(r.entries[i].event == r.entries[i + 1].event)) {
                     std::swap(r.entries[i].event, r.entries[i + 1].event);
                     return;
                 }
             }
         }),
         "ABC", 422, "does not verify"},
        {"the trailer's hash changed", trailerHash, "ABC", 422, "does not verify"},
        {"another format version", otherVersion, "ABC", 400, "not a recording"},
        {"a claim of hours of PC time",
         forged([](recording::Recording& r) { r.trailer->finalUs += 5ull * 3600 * 1000000; }), "ABC", 422,
         "of PC time"},
        {"invincible", recordRun(kInvincibleFirst + shortGameScript()).recording, "ABC", 422, "default options"},
        {"three shooters", recordRun(kThreeShootersFirst + shortGameScript()).recording, "ABC", 422, "default options"},
        {"not a recording at all", "GET / HTTP/1.0\r\n\r\n", "ABC", 400, "not a recording"},
        {"an empty body", "", "ABC", 400, "empty"},
        {"no name", fresh.recording, "", 400, "name"},
        {"a name too long", fresh.recording, "ABCD", 400, "name"},
        {"a name with markup", fresh.recording, "<script>alert(1)</script>", 400, "name"},
        {"a name with SQL", fresh.recording, "'); DROP TABLE entries; --", 400, "name"},
        {"a name with a control character", fresh.recording, "A\nB", 400, "name"},
        {"oversized", std::string(1536 * 1024, 'x'), "ABC", 413, "larger than"},
    };
    for (const Case& c : cases) {
        const Answer answer = postRun(http, c.body, c.name);
        EXPECT_EQ(answer.status, c.status) << c.what << ": " << answer.body;
        // Stops before the text is read, as an answer without an "error" member would make the
        // next line throw.
        ASSERT_TRUE(answer.body.is_object() && answer.body.contains("error")) << c.what;
        EXPECT_THAT(answer.body["error"].get<std::string>(), HasSubstr(c.reason)) << c.what;
        // Compared after each case, so a failure names the request that changed something.
        EXPECT_EQ(contents(), before) << c.what;
    }
    // Limits of 0 and 101 lie just outside the accepted range; contents() itself asks for 100.
    for (const char* query :
         {"/api/table?limit=0", "/api/table?limit=101", "/api/table?offset=-1", "/api/table?limit=x"}) {
        EXPECT_EQ(getJson(http, query).status, 400) << query;
    }
    EXPECT_EQ(contents(), before);
}

TEST_F(ScoresServerTest, OneAddressIsHeldToItsRateAndOnlyTheLocalCommandRemoves)
{
    // Two submissions are allowed, and the refused second one uses up the allowance as much as the
    // entered first.
    start({"--per-minute", "2"});
    auto http = client();
    const Answer first = postRun(http, honest_.recording, "ABC");
    ASSERT_EQ(first.status, 201) << first.body;
    EXPECT_EQ(postRun(http, honest_.recording, "ABC").status, 409);
    // The same body as the second time, so only the rate can turn the 409 into a 429.
    const Answer third = postRun(http, honest_.recording, "ABC");
    EXPECT_EQ(third.status, 429) << third.body;
    EXPECT_THAT(third.body["error"].get<std::string>(), HasSubstr("too many"));

    const int64_t id = first.body["entries"][0]["id"];
    // Works on the database file while the server is running. The server must show the removal at
    // once, so it cannot be answering from a table it remembered.
    const auto removed = runProcess(
        {.args = {TANGLEROO_SCORES_EXECUTABLE, "remove", std::to_string(id), "--database", "sqlite:" + database()},
         .directory = {},
         .environment = {}});
    EXPECT_EQ(removed.status, 0) << removed.errors;
    EXPECT_EQ(getJson(http, "/api/table").body["total"], 0);
    EXPECT_EQ(getJson(http, "/api/runs/" + std::to_string(id)).status, 404);
    const auto again = runProcess(
        {.args = {TANGLEROO_SCORES_EXECUTABLE, "remove", std::to_string(id), "--database", "sqlite:" + database()},
         .directory = {},
         .environment = {}});
    // The entry is already gone, and the command reports that by its exit status.
    EXPECT_EQ(again.status, 1);
}

TEST_F(ScoresServerTest, OnlyTheGivenOriginsMayCallTheApiFromAPageWhichTheTableLinksTo)
{
    start({"--origin", "http://127.0.0.1:8000", "--page", "http://127.0.0.1:8000/index.html"});
    auto http = client();
    const Answer entered = postRun(http, honest_.recording, "ABC");
    ASSERT_EQ(entered.status, 201) << entered.body;
    const auto page = http.Get("/");
    ASSERT_TRUE(page);
    // The address is absolute because the page that fetches it lives on another origin. It is
    // encoded below, as it travels inside the link's own query.
    const std::string recording = "http://127.0.0.1:" + std::to_string(server_->port()) + "/api/runs/" +
                                  std::to_string(entered.body["entries"][0]["id"].get<int64_t>()) + "/recording";
    EXPECT_THAT(page->body, HasSubstr("href=\"http://127.0.0.1:8000/index.html?replay=" +
                                      httplib::detail::encode_query_param(recording) + "\""));
    const auto allowed = http.Get("/api/table", {{"Origin", "http://127.0.0.1:8000"}});
    ASSERT_TRUE(allowed);
    EXPECT_EQ(allowed->get_header_value("Access-Control-Allow-Origin"), "http://127.0.0.1:8000");
    const auto other = http.Get("/api/table", {{"Origin", "http://elsewhere.example"}});
    ASSERT_TRUE(other);
    // The request is still answered; leaving the header out is what makes a browser keep the
    // answer from the page.
    EXPECT_FALSE(other->has_header("Access-Control-Allow-Origin"));
    const auto preflight = http.Options("/api/runs", {{"Origin", "http://127.0.0.1:8000"}});
    ASSERT_TRUE(preflight);
    EXPECT_EQ(preflight->status, 204);
    EXPECT_THAT(preflight->get_header_value("Access-Control-Allow-Methods"), HasSubstr("POST"));
    // A browser refuses an answer that allows its origin twice.
    EXPECT_EQ(preflight->get_header_value_count("Access-Control-Allow-Origin"), 1u);
    // An unknown path, a missing run and a normal answer: errors need the header too, or the page
    // could not read them.
    for (const char* path : {"/api/nothing", "/api/runs/999", "/api/table"}) {
        const auto answer = http.Get(path, {{"Origin", "http://127.0.0.1:8000"}});
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->get_header_value_count("Access-Control-Allow-Origin"), 1u) << path;
    }
}

}  // namespace
}  // namespace tangleroo::testing
