// A number given as text (an option, a setting, a script's argument), read whole: "12x" or ""
// is not a number.
#pragma once

#include <cctype>
#include <charconv>
#include <cstdlib>
#include <string>
#include <string_view>
#include <system_error>
#include <type_traits>

namespace host {

template <typename Number>
bool parseNumber(std::string_view text, Number& value)
{
    if constexpr (std::is_floating_point_v<Number>) {
        // The page's C++ library has no floating-point from_chars; strtod takes more than it
        // does (leading blanks, a '+', hexadecimal), so those are turned away first.
        if (text.empty() || std::isspace(static_cast<unsigned char>(text.front())) != 0 || text.front() == '+' ||
            text.find_first_of("xX") != std::string_view::npos) {
            return false;
        }
        const std::string terminated(text);
        char* end = nullptr;
        const double parsed = std::strtod(terminated.c_str(), &end);
        if (end != terminated.c_str() + terminated.size()) return false;
        value = static_cast<Number>(parsed);
        return true;
    } else {
        const char* end = text.data() + text.size();
        const auto [stop, error] = std::from_chars(text.data(), end, value);
        return error == std::errc{} && stop == end;
    }
}

}  // namespace host
