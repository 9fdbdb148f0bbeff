// A small streaming JSON writer for the state dump: objects, arrays, numbers, strings.
// Commas are placed by the writer, so callers only say what comes next.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tangleroo {

class JsonWriter {
public:
    void beginObject(std::string_view key = {});
    void endObject();
    void beginArray(std::string_view key = {});
    void endArray();
    void number(std::string_view key, int64_t value);
    void number(int64_t value);  // an array element
    void string(std::string_view key, std::string_view value);
    const std::string& text() const { return text_; }

private:
    void separate(std::string_view key);
    void quoted(std::string_view value);

    std::string text_;
    bool needComma_ = false;
};

}  // namespace tangleroo
