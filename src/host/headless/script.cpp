/*
 * Turns the text of a script into a list of commands, or into the first error with its line
 * number. parseScript cuts the text into lines, strips each with content and hands it to a
 * LineParser made for that line alone. The parsers append to one shared Script and read and update
 * one ScriptSoFar, which is how an earlier line can make a later one an error. Each handler checks
 * its arguments before it adds a command, and reports through its message, where empty means
 * success.
 */
#include "host/headless/script.h"

#include <array>
#include <cstdint>

#include "host/common/named_keys.h"
#include "host/common/parse_number.h"

namespace host::headless {

namespace {

// In microseconds this is 10^15, about 31 years, so a wait stays far inside 64 bits in that unit
// too.
constexpr uint64_t kLongestWaitMs = 1000000000000;
constexpr uint64_t kClickHoldMs = 30;

// '\r' counts as a blank, so a script with CRLF line ends parses the same. '\n' need not, since
// the lines are cut at it.
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

// The line without its comment and without blanks at either end.
std::string_view content(std::string_view line)
{
    for (size_t i = 0; i < line.size(); ++i) {
        // A '#' inside a word stays: "dump a#1" names the file a#1, while "dump a #1" names a. A
        // lone '#' after "key" starts a comment too, so that key has to be given by name.
        if (line[i] == '#' && (i == 0 || isBlank(line[i - 1]))) {
            line = line.substr(0, i);
            break;
        }
    }
    while (!line.empty() && isBlank(line.front())) line.remove_prefix(1);
    while (!line.empty() && isBlank(line.back())) line.remove_suffix(1);
    return line;
}

// The words are views into `text` and last only as long as it does.
std::vector<std::string_view> words(std::string_view text)
{
    std::vector<std::string_view> result;
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && isBlank(text[i])) ++i;
        const size_t start = i;
        while (i < text.size() && !isBlank(text[i])) ++i;
        if (i > start) result.push_back(text.substr(start, i - start));
    }
    return result;
}

// What the lines so far decide for the lines after them, kept as they come so that each line
// is parsed in its own time, however long the script.
struct ScriptSoFar {
    bool replays = false;
    // Whether any command but a screenshot or a dump has come.
    bool runs = false;
};

// Parses one line that content has already stripped; type() relies on the command name standing at
// the very start of the text.
class LineParser {
public:
    LineParser(int line, std::string_view text, Script& script, ScriptSoFar& soFar)
        : line_(line), text_(text), script_(script), soFar_(soFar)
    {
    }

    // Returns an empty string when the line was good, else what is wrong with it.
    std::string parse()
    {
        const std::vector<std::string_view> w = words(text_);
        // A blank line or one with only a comment is good and adds nothing.
        if (w.empty()) return {};
        const std::string_view name = w[0];
        if (name == "replay") return replay(w);
        const bool input = name == "type" || name == "move" || name == "nudge" || name == "click" || name == "press" ||
                           name == "release" || name == "key";
        // Waits, screenshots, dumps and quit stay allowed after a replay; only what would compete
        // with the recorded input is refused.
        if (input && soFar_.replays) {
            return std::string(name) + " after replay: the recording gives the input";
        }
        // type() gets no words, because splitting would lose the number of blanks between them.
        if (name == "type") return type();
        if (name == "wait") return wait(w);
        if (name == "move" || name == "nudge" || name == "click") return pointer(w);
        if (name == "press" || name == "release") return button(w);
        if (name == "key") return key(w);
        if (name == "screenshot" || name == "dump") return file(w);
        if (name == "quit") {
            if (w.size() != 1) return "quit takes no arguments";
            add(Command::Kind::Quit);
            return {};
        }
        return "unknown command '" + std::string(name) + "'";
    }

private:
    // Appends a command and notes whether a later replay has become impossible. The reference
    // holds only until the next add, which may move the vector's elements, so callers fill in one
    // command before adding another.
    Command& add(Command::Kind kind)
    {
        if (kind != Command::Kind::Screenshot && kind != Command::Kind::Dump) soFar_.runs = true;
        Command& command = script_.commands.emplace_back();
        command.kind = kind;
        command.line = line_;
        return command;
    }

    // The run must start as the recording's did, so the replay comes before any PC time passes
    // or any input is given.
    std::string replay(const std::vector<std::string_view>& w)
    {
        if (w.size() != 2) return "replay needs one file name";
        // Tested before soFar_.runs, which the first replay's own add sets as well: the other way
        // round, a second replay would get the wrong message.
        if (soFar_.replays) return "a script replays one recording";
        if (soFar_.runs) return "replay must come before any wait or input";
        script_.replayPath = std::string(w[1]);
        soFar_.replays = true;
        add(Command::Kind::Replay).path = script_.replayPath;
        return {};
    }

    std::string wait(const std::vector<std::string_view>& w)
    {
        uint64_t ms = 0;
        if (w.size() != 2 || !parseNumber(w[1], ms) || ms > kLongestWaitMs) {
            return "wait needs one whole number of milliseconds";
        }
        add(Command::Kind::Wait).ms = ms;
        return {};
    }

    std::string pointer(const std::vector<std::string_view>& w)
    {
        int x = 0;
        int y = 0;
        if (w.size() != 3 || !parseNumber(w[1], x) || !parseNumber(w[2], y)) {
            return std::string(w[0]) + " needs two whole numbers";
        }
        if (w[0] == "nudge") {
            Command& nudge = add(Command::Kind::Nudge);
            nudge.x = x;
            nudge.y = y;
            return {};
        }
        Command& move = add(Command::Kind::Move);
        move.x = x;
        move.y = y;
        // "click 10 20" becomes five commands with the same line number: move to (10, 20), button
        // down, wait 30, button up, wait 30. The button stays at its default 0, left. The last
        // wait keeps this release apart from the press of a click that follows at once.
        if (w[0] == "click") {
            add(Command::Kind::Button).down = true;
            add(Command::Kind::Wait).ms = kClickHoldMs;
            add(Command::Kind::Button).down = false;
            add(Command::Kind::Wait).ms = kClickHoldMs;
        }
        return {};
    }

    std::string button(const std::vector<std::string_view>& w)
    {
        static constexpr std::array<std::string_view, 3> kButtons = {"left", "right", "middle"};
        // The index in kButtons is the number stored in the command, so the order of the names
        // matters. A wrong count of words skips the loop and ends in the same message as an
        // unknown button.
        for (size_t b = 0; w.size() == 2 && b < kButtons.size(); ++b) {
            if (w[1] == kButtons[b]) {
                Command& button = add(Command::Kind::Button);
                button.button = static_cast<int>(b);
                button.down = w[0] == "press";
                return {};
            }
        }
        return std::string(w[0]) + " needs a button: left, right or middle";
    }

    std::string key(const std::vector<std::string_view>& w)
    {
        if (w.size() != 2) return "key needs one key";
        const std::string_view k = w[1];
        // Bytes outside ASCII fail here whether char is signed (they are negative) or not (they
        // are above 126), and go on to the lookup by name.
        if (k.size() == 1 && k[0] > ' ' && k[0] < 127) {
            add(Command::Kind::Key).key = {static_cast<uint8_t>(k[0]), 0};
            return {};
        }
        if (const auto named = keyNamedInScript(k)) {
            add(Command::Kind::Key).key = *named;
            return {};
        }
        return "unknown key '" + std::string(k) + "'";
    }

    std::string type()
    {
        // The first word is "type", so a blank follows it unless the line ends there.
        std::string_view text = text_.substr(4);
        if (text.empty()) return "type needs some text";
        // Only one blank separates the command from its text: "type  a" with two blanks types a
        // blank and then a. Blanks at the end are gone already, stripped by content.
        text.remove_prefix(1);
        for (const char c : text) {
            if (c < ' ' || c > '~') return "type takes printable ASCII characters only";
        }
        // One command for the line, as long as the text: a long line of typing costs its own
        // length in memory, not a command a key.
        add(Command::Kind::Type).path = std::string(text);
        return {};
    }

    std::string file(const std::vector<std::string_view>& w)
    {
        // Quotes mean nothing here, so a file name with a blank in it counts as two words and is
        // refused.
        if (w.size() != 2) return std::string(w[0]) + " needs one file name";
        add(w[0] == "dump" ? Command::Kind::Dump : Command::Kind::Screenshot).path = std::string(w[1]);
        return {};
    }

    int line_;
    std::string_view text_;
    Script& script_;
    ScriptSoFar& soFar_;
};

}  // namespace

ParsedScript parseScript(std::string_view text)
{
    Script script;
    ScriptSoFar soFar;
    int lineNumber = 0;
    while (!text.empty()) {
        ++lineNumber;
        const size_t end = text.find('\n');
        // On a last line without '\n', `end` is npos and substr takes all that is left. A final
        // '\n' starts no further line.
        const std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        // Looks at the raw line, so a NUL within a comment is refused as well.
        if (line.find('\0') != std::string_view::npos) return {std::nullopt, {lineNumber, "the line holds a NUL byte"}};
        std::string error = LineParser(lineNumber, content(line), script, soFar).parse();
        // The commands of the good lines before this one are dropped: a caller gets a whole script
        // or none.
        if (!error.empty()) return {std::nullopt, {lineNumber, std::move(error)}};
    }
    return {std::move(script), {}};
}

}  // namespace host::headless
