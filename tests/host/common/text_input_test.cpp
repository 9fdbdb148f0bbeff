#include "host/common/text_input.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using host::codePage437Codes;

TEST(TextInput, TextBecomesCodePage437)
{
    EXPECT_EQ(codePage437Codes("Az 9~"), (std::vector<uint8_t>{'A', 'z', ' ', '9', '~'}));
    // é ü Ä £ ½ ß ° and a non-breaking space; the euro sign and CJK are not in the code page.
    EXPECT_EQ(codePage437Codes("\xC3\xA9\xC3\xBC\xC3\x84\xC2\xA3\xC2\xBD\xC3\x9F\xC2\xB0\xC2\xA0"),
              (std::vector<uint8_t>{130, 129, 142, 156, 171, 225, 248, 255}));
    EXPECT_EQ(codePage437Codes("\xE2\x82\xAC\xE4\xB8\xAD"
                               "a"),
              (std::vector<uint8_t>{'a'}));
    // Malformed UTF-8 is dropped, not misread.
    EXPECT_EQ(codePage437Codes("\xC3"
                               "b\xFF"),
              (std::vector<uint8_t>{'b'}));
}

}  // namespace
