/*
 * Builds the JSON by appending to one string, with a single flag telling whether the next value
 * needs a comma before it. Opening a container clears the flag and finishing a value sets it, so
 * no nesting is tracked and callers must pair each begin with its end.
 */
#include "dump/json_writer.h"

#include <cstdio>

namespace tangleroo {

void JsonWriter::separate(std::string_view key)
{
    if (needComma_) text_ += ',';
    if (!key.empty()) {
        quoted(key);
        text_ += ':';
    }
}

void JsonWriter::quoted(std::string_view value)
{
    text_ += '"';
    for (unsigned char c : value) {
        if (c == '"' || c == '\\') {
            text_ += '\\';
            text_ += static_cast<char>(c);
        } else if (c < 0x20 || c >= 0x7f) {
            // Code page 437 bytes are not UTF-8; escaping keeps the dump valid JSON.
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", c);
            text_ += escape;
        } else {
            text_ += static_cast<char>(c);
        }
    }
    text_ += '"';
}

void JsonWriter::beginObject(std::string_view key)
{
    separate(key);
    text_ += '{';
    needComma_ = false;
}

void JsonWriter::endObject()
{
    text_ += '}';
    // The closed container is itself a value in its parent, so a sibling after it needs a comma.
    needComma_ = true;
}

void JsonWriter::beginArray(std::string_view key)
{
    separate(key);
    text_ += '[';
    needComma_ = false;
}

void JsonWriter::endArray()
{
    text_ += ']';
    needComma_ = true;
}

void JsonWriter::number(std::string_view key, int64_t value)
{
    separate(key);
    text_ += std::to_string(value);
    needComma_ = true;
}

void JsonWriter::number(int64_t value) { number({}, value); }

void JsonWriter::string(std::string_view key, std::string_view value)
{
    separate(key);
    quoted(value);
    needComma_ = true;
}

}  // namespace tangleroo
