// The recording format: what is written reads back the same, and what is not a whole
// recording of this version is refused with its fault named.
#include "pc/recording_format.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <span>
#include <string>
#include <vector>

#include "pc/clock.h"
#include "pc/memory_files.h"

namespace pc::recording {
namespace {

using ::testing::HasSubstr;

// A recording with every part filled in. Times never go back, and the entry after an idle stretch
// starts no earlier than its resume time: the first stretch ends at 250000, where the key comes.
// Some values are there for their size: 70000 does not fit 16 bits, 9000000000 does not fit 32,
// and -3 and -7 need their sign kept. The second idle stretch resumes at the moment it began, so a
// stretch of length zero has to survive too.
Recording sample()
{
    Recording recording;
    recording.header = {"1.0.0", 946728000, true, std::vector<uint8_t>{1, 2, 3, 0, 255}};
    recording.entries = {
        {Entry::Kind::Input, 0, 0, {InputEvent::Kind::Point, 160, 100}},
        {Entry::Kind::Input, 250, 0, {InputEvent::Kind::Motion, -3, 70000}},
        {Entry::Kind::Idle, 1000, 250000, {}},
        {Entry::Kind::Input, 250000, 0, {InputEvent::Kind::Key, 0, 72}},
        {Entry::Kind::Mark, 250000, 0, {}},
        {Entry::Kind::Input, 260000, 0, {InputEvent::Kind::Button, 1, 1}},
        {Entry::Kind::Idle, 300000, 300000, {}},
        {Entry::Kind::Input, 9000000000, 0, {InputEvent::Kind::Key, 27, 0}},
    };
    recording.trailer = Trailer{9000001000, Ending::ClosedWhileIdle, -7, 0x0123456789abcdef};
    return recording;
}

// Two passes cover both forms of each optional part: first with trailer and high-score file at the
// latest calendar second, then without either at the earliest.
TEST(RecordingFormat, WhatIsWrittenReadsBackTheSame)
{
    for (const bool withTrailer : {true, false}) {
        Recording recording = sample();
        if (!withTrailer) recording.trailer.reset();
        // The calendar's first and last second are taken.
        recording.header.epochSeconds = withTrailer ? kLatestEpochSeconds : kEarliestEpochSeconds;
        recording.header.highScoreFile = withTrailer ? recording.header.highScoreFile : std::nullopt;
        const ParsedRecording parsed = parseRecording(encodeRecording(recording));
        ASSERT_TRUE(parsed.recording) << parsed.error;
        EXPECT_EQ(parsed.recording->header, recording.header);
        EXPECT_EQ(parsed.recording->entries, recording.entries);
        EXPECT_EQ(parsed.recording->trailer, recording.trailer);
    }
}

// The limit is 3 * 100 + 2 = 302 bytes for the entries. All of them share the time 16667, so only
// the first has a step in time to carry, and the 2 spare bytes are for that. The header is encoded
// separately to take its size off the total.
TEST(RecordingFormat, InputsAtOneMomentTakeAFewBytesEach)
{
    Recording recording;
    for (int i = 0; i < 100; ++i)
        recording.entries.push_back({Entry::Kind::Input, 16667, 0, {InputEvent::Kind::Motion, 5, -4}});
    std::vector<uint8_t> header;
    appendHeader(header, recording.header);
    EXPECT_LE(encodeRecording(recording).size() - header.size(), 3u * 100 + 2);
}

TEST(RecordingFormat, RefusesWhatIsNotAWholeRecordingOfThisVersion)
{
    const std::vector<uint8_t> good = encodeRecording(sample());
    std::vector<uint8_t> header;
    appendHeader(header, sample().header);
    // Builds a copy of the good recording with one byte replaced. The offsets used below depend on
    // the header's layout: byte 8, just after the magic, holds the version, and those counted back
    // from header.size() rely on the sample's high-score file being 5 bytes long. A change to
    // sample()'s header moves them.
    const auto with = [&](size_t at, uint8_t value) {
        std::vector<uint8_t> bytes = good;
        bytes[at] = value;
        return bytes;
    };
    const auto cut = [&](size_t size) {
        return std::vector<uint8_t>(good.begin(), good.begin() + static_cast<long>(size));
    };
    // The calendar time follows the magic, the version and the program version "1.0.0".
    const auto withEpoch = [&](int64_t seconds) {
        // Bytes 16 to 23 hold the seconds, lowest byte first. The value is shifted as unsigned, so
        // that negative times split into bytes like any others.
        std::vector<uint8_t> bytes = good;
        for (int i = 0; i < 8; ++i)
            bytes[16 + static_cast<size_t>(i)] = static_cast<uint8_t>(static_cast<uint64_t>(seconds) >> (8 * i));
        return bytes;
    };
    std::vector<uint8_t> longer = good;
    longer.push_back(0);
    // An entry whose first varint runs on past 64 bits.
    std::vector<uint8_t> overlong = header;
    // A varint carries 7 bits a byte, and the top bit says that more follow. Ten bytes are enough
    // for 64 bits, so eleven of FFh, none of which ends the number, must be refused.
    overlong.insert(overlong.end(), 11, 0xff);
    std::vector<uint8_t> unknownKind = header;
    // A single byte of 6 straight after the header is enough to be read as an entry of kind 6.
    unknownKind.push_back(6);

    // Each message needs to be only a part of the reported error, so a case can name just the
    // words that tell its fault from the others.
    const struct {
        const char* what;
        std::vector<uint8_t> bytes;
        const char* message;
    } cases[] = {
        {"empty", {}, "not a Tangleroo recording"},
        {"a text file", {'h', 'e', 'l', 'l', 'o', '\n'}, "not a Tangleroo recording"},
        {"a PNG", {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0}, "not a Tangleroo recording"},
        {"the magic alone", cut(8), "truncated: the file ends inside the header"},
        {"a later version", with(8, 2), "format version 2; this program reads version 1"},
        {"a cut program version", cut(12), "truncated: the file ends inside the header"},
        {"a calendar time past the year 9999", withEpoch(kLatestEpochSeconds + 1),
         "a calendar time outside the years 1 to 9999"},
        {"a calendar time near the largest", withEpoch(std::numeric_limits<int64_t>::max() - 1000),
         "outside the years 1 to 9999"},
        {"a calendar time before the year 1", withEpoch(std::numeric_limits<int64_t>::min()),
         "outside the years 1 to 9999"},
        {"unknown flags", with(header.size() - 10, 0x80), "unknown header flags"},
        {"a high-score file too large", with(header.size() - 6, 0x02), "larger than 64 KiB"},
        {"cut inside an entry", cut(header.size() + 2), "truncated: the file ends inside an entry"},
        {"cut inside the trailer", cut(good.size() - 3), "truncated: the file ends inside the trailer"},
        {"bytes after the trailer", longer, "bytes after the trailer"},
        {"a number past 64 bits", overlong, "a number longer than 64 bits"},
        {"an unknown entry", unknownKind, "an entry of unknown kind 6"},
    };
    for (const auto& c : cases) {
        // A refusal gives no recording at all, not even the entries read before the fault, and its
        // error names the reason.
        const ParsedRecording parsed = parseRecording(c.bytes);
        EXPECT_FALSE(parsed.recording) << c.what;
        EXPECT_THAT(parsed.error, HasSubstr(c.message)) << c.what;
    }
}

// A recording read through a window that moves on: every cut of it around the window's edges
// is either a whole recording of the entries before it or truncated where the file ends.
TEST(RecordingFormat, ARecordingManyWindowsLongReadsAsAWhole)
{
    // Builds 30000 entries that cycle through motion, idle, key, button and mark, with steps of 0
    // to 6 ms, so that entry lengths vary and the window's edges fall at different places within
    // them.
    Recording recording;
    recording.header = sample().header;
    uint64_t timeUs = 0;
    for (int i = 0; i < 30000; ++i) {
        // A mark takes the time of the entry before it.
        if (i % 5 != 4) timeUs += static_cast<uint64_t>(i % 7) * 1000;
        switch (i % 5) {
        case 0: recording.entries.push_back({Entry::Kind::Input, timeUs, 0, {InputEvent::Kind::Motion, i, -i}}); break;
        case 1:
            recording.entries.push_back({Entry::Kind::Idle, timeUs, timeUs + static_cast<uint64_t>(i % 3), {}});
            break;
        case 2:
            recording.entries.push_back({Entry::Kind::Input, timeUs, 0, {InputEvent::Kind::Key, i % 256, 0}});
            break;
        case 3:
            recording.entries.push_back({Entry::Kind::Input, timeUs, 0, {InputEvent::Kind::Button, 1, i % 2}});
            break;
        default: recording.entries.push_back({Entry::Kind::Mark, timeUs, 0, {}}); break;
        }
        // The clock goes on from where the idle stretch ended, or the next entry could lie before
        // it. Entry 1 idles from 1000 to 1001, so entry 2, 2000 later, is at 3001.
        if (recording.entries.back().kind == Entry::Kind::Idle) timeUs = recording.entries.back().resumeUs;
    }
    recording.trailer = Trailer{timeUs + 5, Ending::ProgramEnded, 3, 42};
    const std::vector<uint8_t> bytes = encodeRecording(recording);
    // The cuts below go up to 80 KiB + 44 = 81964 bytes; the file has to be well longer than that
    // for each of them to fall among the entries.
    ASSERT_GT(bytes.size(), 100000u);
    const ParsedRecording whole = parseRecording(bytes);
    ASSERT_TRUE(whole.recording) << whole.error;
    EXPECT_EQ(whole.recording->entries, recording.entries);
    EXPECT_EQ(whole.recording->trailer, recording.trailer);

    // Where each entry ends in the file.
    std::vector<uint8_t> header;
    appendHeader(header, recording.header);
    std::vector<size_t> ends;
    EntryEncoder encoder;
    uint8_t entry[kLongestEntryBytes];
    size_t at = header.size();
    // Only the lengths matter here; the encoded bytes are overwritten by the next entry. ends[k]
    // becomes the offset just past entry k, in rising order, as the binary search below requires.
    for (const Entry& e : recording.entries) ends.push_back(at += encoder.encode(e, entry));
    for (const size_t edge : {size_t{16} << 10, size_t{32} << 10, size_t{80} << 10}) {
        // Tries 90 sizes around each edge, from 45 bytes before it to 44 after.
        for (size_t size = edge - 45; size < edge + 45; ++size) {
            SCOPED_TRACE(size);
            const ParsedRecording parsed = parseRecording(std::span(bytes.data(), size));
            // Finds the first entry that ends at or after the cut. If it ends exactly there, the
            // cut falls between entries and the file is whole but has no trailer; otherwise the
            // cut is inside that entry.
            const auto end = std::lower_bound(ends.begin(), ends.end(), size);
            if (*end == size) {
                ASSERT_TRUE(parsed.recording) << parsed.error;
                // The index counts from 0: a cut at ends[0] leaves one entry.
                EXPECT_EQ(parsed.recording->entries.size(), static_cast<size_t>(end - ends.begin()) + 1);
                EXPECT_FALSE(parsed.recording->trailer);
            } else {
                // The reported byte is where the shortened file ends, not where the broken entry
                // starts.
                EXPECT_EQ(parsed.error, "truncated: the file ends inside an entry at byte " + std::to_string(size));
            }
        }
    }
}

// Follows a save by way of a temporary name: write the new file, close it, then rename it over the
// old one. Opening a missing file to read and creating one that exists with "x" both give null.
// After the rename the temporary name is gone, so removing it fails.
TEST(MemoryFiles, HoldWhatTheGameSavesAndRefuseWhatTheDiskWould)
{
    MemoryFiles files;
    files.put("tangl.dat", {'o', 'l', 'd'});
    EXPECT_EQ(files.open("tangl.new", "rb"), nullptr);
    EXPECT_EQ(files.open("tangl.dat", "wbx"), nullptr);
    std::FILE* out = files.open("tangl.new", "wbx");
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(std::fwrite("new!", 1, 4, out), 4u);
    EXPECT_EQ(std::fclose(out), 0);
    EXPECT_TRUE(files.rename("tangl.new", "tangl.dat"));
    EXPECT_FALSE(files.remove("tangl.new"));
    std::FILE* in = files.open("tangl.dat", "rb");
    ASSERT_NE(in, nullptr);
    // The zeros end the text for EXPECT_STREQ, as fread adds no terminator. Asking for 8 bytes and
    // getting 4 also shows that nothing follows the new contents.
    char text[8] = {};
    EXPECT_EQ(std::fread(text, 1, sizeof text, in), 4u);
    std::fclose(in);
    EXPECT_STREQ(text, "new!");
}

}  // namespace
}  // namespace pc::recording
