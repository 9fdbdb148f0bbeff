// The numbered names of the window's screenshots and recordings.
#include "host/common/numbered_name.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

using host::claimNumberedName;
using host::NameClaim;

TEST(NumberedName, TakesTheFirstNameNoFileHasAndStopsAtAFailure)
{
    // The gap at 3 with 4 present shows that the first free number is taken, not the one after the
    // highest.
    const std::set<std::string> existing = {"tangleroo-0001.png", "tangleroo-0002.png", "tangleroo-0004.png"};
    std::vector<std::string> offered;
    // Taken moves the search on to the next number, while Claimed or Failed ends it with the name
    // just offered.
    const auto claimed = claimNumberedName(".png", [&](const std::string& name) {
        offered.push_back(name);
        return existing.count(name) != 0 ? NameClaim::Taken : NameClaim::Claimed;
    });
    EXPECT_EQ(claimed.claim, NameClaim::Claimed);
    EXPECT_EQ(claimed.name, "tangleroo-0003.png");
    EXPECT_EQ(offered, (std::vector<std::string>{"tangleroo-0001.png", "tangleroo-0002.png", "tangleroo-0003.png"}));

    const auto failed = claimNumberedName(".demo", [](const std::string&) { return NameClaim::Failed; });
    EXPECT_EQ(failed.claim, NameClaim::Failed);
    EXPECT_EQ(failed.name, "tangleroo-0001.demo");
}

TEST(NumberedName, TellsWhenEveryNameIsTaken)
{
    // The count shows that the search ends after number 9999 instead of going on to five digits;
    // the result then holds the last name offered.
    int offers = 0;
    const auto all = claimNumberedName(".demo", [&](const std::string&) {
        ++offers;
        return NameClaim::Taken;
    });
    EXPECT_EQ(all.claim, NameClaim::Taken);
    EXPECT_EQ(all.name, "tangleroo-9999.demo");
    EXPECT_EQ(offers, 9999);
    EXPECT_EQ(host::everyNumberedNameTaken(".demo"),
              "every name from tangleroo-0001.demo to tangleroo-9999.demo is taken");
}

}  // namespace
