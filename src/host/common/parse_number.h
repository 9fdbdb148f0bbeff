// A number given as text (an option, a setting, a script's argument), read whole: "12x" or ""
// is not a number.
#pragma once

#include <cctype>
#include <charconv>
#include <cstdlib>
#include <string>
#include <system_error>
#include <type_traits>

namespace host {

template <typename Number>
bool parseNumber(const std::string& text, Number& value)
{
    if constexpr (std::is_floating_point_v<Number>) {
        // The page's C++ library has no floating-point from_chars; strtod takes more than it
        // does (leading blanks, a '+', hexadecimal), so those are turned away first.
        if (text.empty() || std::isspace(static_cast<unsigned char>(text.front())) != 0 || text.front() == '+' ||
            text.find_first_of("xX") != std::string::npos) {
            return false;
        }
        char* end = nullptr;
        const double parsed = std::strtod(text.c_str(), &end);
        if (end != text.c_str() + text.size()) return false;
        value = static_cast<Number>(parsed);
        return true;
    } else {
        const char* end = text.data() + text.size();
        const auto [stop, error] = std::from_chars(text.data(), end, value);
        return error == std::errc{} && stop == end;
    }
}

}  // namespace host
