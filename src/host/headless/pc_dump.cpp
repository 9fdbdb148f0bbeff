/*
 * Gathers the state of the PC's devices and the game's own JSON into one line of JSON. The game's
 * text is checked first, so nothing is built around a state that is refused. ordered_json keeps
 * the keys in the order they are added here.
 */
#include "host/headless/pc_dump.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "pc/machine.h"
#include "pc/screen_picture.h"
#include "pc/text_export.h"

namespace host::headless {

std::string pcDump(const pc::Machine& machine, const std::string& gameJson)
{
    using Json = nlohmann::ordered_json;
    // With exceptions off, text that does not parse gives a discarded value, which is no object
    // either, so one test refuses both broken JSON and, say, a list.
    Json game = Json::parse(gameJson, nullptr, false);
    if (!game.is_object()) throw std::invalid_argument("the game's state is not one JSON object");

    const pc::Video& video = machine.video();
    Json dump;
    dump["ms"] = machine.nowUs() / 1000;
    dump["videoMode"] = video.mode();
    Json dac = Json::array();
    for (const pc::Rgb6& c : video.dac()) dac.push_back({c.r, c.g, c.b});
    dump["dac"] = std::move(dac);
    dump["textCursor"] = {machine.console().wherex(), machine.console().wherey()};
    const pc::HardwareCursor cursor = pc::hardwareCursor(machine);
    // Cells are counted from 1 in the dump: column 0, row 0 becomes [1, 1].
    dump["hardwareCursor"] = {{"cell", {cursor.column + 1, cursor.row + 1}}, {"shown", cursor.shown}};
    Json text = Json::array();
    // In a graphics mode "text" is still present, as an empty list.
    if (video.isTextMode()) {
        for (int row = 0; row < video.textGeometry().rows; ++row) text.push_back(pc::textRow(video, row));
    }
    dump["text"] = std::move(text);
    dump["speakerHz"] = machine.speaker().state().requestedHz;
    const pc::MouseDriver& mouse = machine.mouse();
    dump["mouse"] = {
        {"x", mouse.installed() ? mouse.screenX() : 0},
        {"y", mouse.installed() ? mouse.screenY() : 0},
        {"buttons", mouse.buttons()},
        {"shown", mouse.cursorShown()},
        {"installed", mouse.installed()},
    };
    dump["game"] = std::move(game);
    return dump.dump() + "\n";
}

}  // namespace host::headless
