// The table as a small HTML page (GET /): every name and value escaped, each row linking to
// the web page that replays its recording, or to the recording itself without one.
#pragma once

#include <string>
#include <vector>

#include "server/score_store.h"

namespace scores {

// `replayPage` is the web page's address (empty: none); `recordingBase` the absolute address
// that "/api/runs/ID/recording" is put after in the page's ?replay= parameter.
std::string tablePage(const std::vector<Entry>& entries, int64_t total, const std::string& replayPage,
                      const std::string& recordingBase);

std::string escapeHtml(const std::string& text);
// Every byte but the unreserved ones as %XX, for a value inside a URL's query.
std::string percentEncode(const std::string& text);
// "2026-12-19T06:00:00Z"
std::string utcTime(int64_t seconds);

}  // namespace scores
