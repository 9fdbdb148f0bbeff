/*
 * Builds the whole page as one string from entries already fetched, with no state and no database
 * access. Each entry becomes a row in the order given, its text passing through the helpers for
 * HTML, URLs and time on the way. The two encodings answer different needs, and a replay link goes
 * through both.
 */
#include "server/table_page.h"

#include <cstdio>
#include <ctime>

namespace scores {

// Works in one pass, so the ampersands it writes are not escaped again: "<b>" becomes "&lt;b&gt;".
// Both kinds of quote are replaced, which makes the result fit for attribute values as well as
// text.
std::string escapeHtml(const std::string& text)
{
    std::string escaped;
    for (const char c : text) {
        switch (c) {
        case '&': escaped += "&amp;"; break;
        case '<': escaped += "&lt;"; break;
        case '>': escaped += "&gt;"; break;
        case '"': escaped += "&quot;"; break;
        case '\'': escaped += "&#39;"; break;
        default: escaped += c;
        }
    }
    return escaped;
}

std::string percentEncode(const std::string& text)
{
    std::string encoded;
    for (const char c : text) {
        // Plain char may be signed, and a negative value would print as eight hex digits. As
        // unsigned, the two UTF-8 bytes of an accented e give "%C3%A9"; four characters hold the
        // sign, two digits and the final zero.
        const auto byte = static_cast<unsigned char>(c);
        if ((byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') || (byte >= '0' && byte <= '9') ||
            byte == '-' || byte == '.' || byte == '_' || byte == '~') {
            encoded += c;
        } else {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", byte);
            encoded += hex;
        }
    }
    return encoded;
}

std::string utcTime(int64_t seconds)
{
    const auto time = static_cast<std::time_t>(seconds);
    std::tm parts{};
    // gmtime_r fills the caller's own struct, where gmtime would use one shared by all threads. 0
    // gives "1970-01-01T00:00:00Z".
    gmtime_r(&time, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &parts);
    return text;
}

// Ranks come from the entries, not from the row's place, so a list that starts further down the
// table keeps its numbers. `total` is printed as given and need not match the number of rows.
std::string tablePage(const std::vector<Entry>& entries, int64_t total, const std::string& replayPage,
                      const std::string& recordingBase)
{
    std::string page =
        "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
        "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
        "<title>Tangleroo high scores</title>\n"
        "<style>body{font-family:monospace;background:#6b3d00;color:#fff}table{border-collapse:collapse}"
        "td,th{padding:2px 12px;text-align:right}th{background:#aaa;color:#00a}a{color:#5ff}</style>\n"
        "</head>\n<body>\n<h1>H I G H &nbsp; S C O R E S</h1>\n<p>" +
        std::to_string(total) + (total == 1 ? " entry" : " entries") +
        ", each a recording that replayed to its score.</p>\n"
        "<table>\n<tr><th>Rank</th><th>Player</th><th>Score</th><th>Level</th><th>Entered</th><th></th></tr>\n";
    for (const Entry& entry : entries) {
        const std::string recording = "/api/runs/" + std::to_string(entry.id) + "/recording";
        // The recording's address is encoded whole, so that no & or # in it can end the parameter:
        // for entry 7 it ends in "%2Fapi%2Fruns%2F7%2Frecording". "?replay=" is simply appended,
        // so `replayPage` must have no query of its own.
        const std::string link =
            replayPage.empty() ? recording : replayPage + "?replay=" + percentEncode(recordingBase + recording);
        // The link is escaped for HTML on top of its percent-encoding, because `replayPage` is put
        // in unencoded and a quote in it would end the href.
        page += "<tr><td>" + std::to_string(entry.rank) + "</td><td>" + escapeHtml(entry.name) + "</td><td>" +
                std::to_string(entry.score) + "</td><td>" + std::to_string(entry.level) + "</td><td>" +
                escapeHtml(utcTime(entry.enteredSeconds)) + "</td><td><a href=\"" + escapeHtml(link) +
                "\">watch</a></td></tr>\n";
    }
    page += "</table>\n</body>\n</html>\n";
    return page;
}

}  // namespace scores
