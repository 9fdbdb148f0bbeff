#include "host/common/message_text.h"

#include <algorithm>

#include "pc/font.h"

namespace host {

namespace {

constexpr int kGlyphSize = 8;
// Font pixels between two rows, so that the rows of a long line read apart.
constexpr int kRowGap = 2;
constexpr int kRowPitch = kGlyphSize + kRowGap;
constexpr int kPictureRows = 200;
// Rows the text may take before its glyphs are made smaller.
constexpr size_t kMostRows = 3;
// The box's margin around the text and its distance from the picture's edge, in font pixels.
constexpr int kPadding = 3;
constexpr int kEdgeGap = 4;

// Breaks `text` into rows of at most `columns` characters, after a space or a slash where it
// can, and anywhere in a word longer than a row.
std::vector<std::string> breakIntoRows(std::string_view text, size_t columns)
{
    std::vector<std::string> rows;
    while (!text.empty()) {
        if (text.size() <= columns) {
            rows.emplace_back(text);
            break;
        }
        size_t cut = columns;
        for (size_t i = columns; i > 0; --i) {
            if (text[i] == ' ') {
                cut = i;
                break;
            }
            if (text[i - 1] == '/') {
                cut = i;
                break;
            }
        }
        rows.emplace_back(text.substr(0, cut));
        text.remove_prefix(cut);
        while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    }
    return rows;
}

}  // namespace

MessageLayout layOutMessage(std::string_view text, const Rect& picture, MessagePlace place)
{
    MessageLayout layout;
    if (text.empty()) return layout;
    int scale = std::max(1, picture.height / kPictureRows);
    for (;; --scale) {
        const int usable = picture.width / scale - 2 * (kPadding + kEdgeGap);
        if (usable < kGlyphSize) return layout;
        layout.rows = breakIntoRows(text, static_cast<size_t>(usable / kGlyphSize));
        if (layout.rows.size() <= kMostRows || scale == 1) break;
    }
    // Even in the smallest glyphs a line too long for the picture keeps to its lower half.
    const auto fitting = static_cast<size_t>(std::max(1, picture.height / 2 / (kRowPitch * scale)));
    if (layout.rows.size() > fitting) layout.rows.resize(fitting);
    layout.glyphScale = scale;

    size_t longest = 0;
    for (const std::string& row : layout.rows) longest = std::max(longest, row.size());
    const int textWidth = static_cast<int>(longest) * kGlyphSize * scale;
    const int textHeight = (static_cast<int>(layout.rows.size()) * kRowPitch - kRowGap) * scale;
    const int padding = kPadding * scale;
    layout.box.width = textWidth + 2 * padding;
    layout.box.height = textHeight + 2 * padding;
    layout.box.x = picture.x + (picture.width - layout.box.width) / 2;
    layout.box.y = place == MessagePlace::Bottom ? picture.y + picture.height - layout.box.height - kEdgeGap * scale
                                                 : picture.y + (picture.height - layout.box.height) / 2;
    layout.text = {layout.box.x + padding, layout.box.y + padding, textWidth, textHeight};
    return layout;
}

void drawMessage(const MessageLayout& layout, uint32_t* pixels, int pitch, uint32_t ink, uint32_t paper)
{
    const Rect& box = layout.box;
    for (int y = box.y; y < box.y + box.height; ++y) {
        std::fill_n(pixels + static_cast<size_t>(y) * pitch + box.x, box.width, paper);
    }
    const int scale = layout.glyphScale;
    for (size_t r = 0; r < layout.rows.size(); ++r) {
        const std::string& row = layout.rows[r];
        for (size_t c = 0; c < row.size(); ++c) {
            // Bytes beyond ASCII are a name's UTF-8, which the PC's code page would garble.
            const auto code = static_cast<uint8_t>(row[c]);
            const pc::Glyph& glyph = pc::fontGlyph(code < 0x80 ? code : '?');
            const int left = layout.text.x + static_cast<int>(c) * kGlyphSize * scale;
            const int top = layout.text.y + static_cast<int>(r) * kRowPitch * scale;
            for (int gy = 0; gy < kGlyphSize; ++gy) {
                for (int gx = 0; gx < kGlyphSize; ++gx) {
                    if ((glyph[gy] & (0x80 >> gx)) == 0) continue;
                    for (int sy = 0; sy < scale; ++sy) {
                        std::fill_n(pixels + static_cast<size_t>(top + gy * scale + sy) * pitch + left + gx * scale,
                                    scale, ink);
                    }
                }
            }
        }
    }
}

}  // namespace host
