// A command-line number, read whole: "12x" or "" is not a number.
#pragma once

#include <charconv>
#include <string>
#include <system_error>

namespace host {

template <typename Number>
bool parseNumber(const std::string& text, Number& value)
{
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    return error == std::errc{} && stop == end;
}

}  // namespace host
