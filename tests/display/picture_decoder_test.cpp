// The title picture file's decoding: every whole record expanded once in file order, and
// nothing ever written past the picture.
#include "display/picture_decoder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <vector>

namespace tangleroo {
namespace {

// One byte per pixel, so 320 x 200 pixels make 64000 bytes.
constexpr std::size_t kPicture = 64000;
constexpr std::size_t kGuard = 4096;  // bytes after the picture that must stay untouched
// No run in these tests uses index 0xAA (170), so a byte still holding it was not written by the
// decoder.
constexpr uint8_t kUntouched = 0xAA;

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

// A file holding `bytes`, positioned at its start.
std::unique_ptr<std::FILE, FileCloser> fileOf(const std::vector<uint8_t>& bytes)
{
    std::unique_ptr<std::FILE, FileCloser> file(std::tmpfile());
    EXPECT_NE(file, nullptr);
    // An empty vector may have a null data pointer, so nothing is written and the file simply
    // stays empty.
    if (!bytes.empty()) {
        EXPECT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), file.get()), bytes.size());
    }
    // Writing left the position at the end of the file, and C also demands a reposition between
    // writing a stream and reading it.
    std::rewind(file.get());
    return file;
}

// Adds one three-byte record, the length with its low byte first and then the colour index. A
// length of 300 (0x012C) with index 7 becomes 2C 01 07.
void appendRun(std::vector<uint8_t>& bytes, uint16_t length, uint8_t index)
{
    bytes.push_back(static_cast<uint8_t>(length & 0xFF));
    bytes.push_back(static_cast<uint8_t>(length >> 8));
    bytes.push_back(index);
}

struct Decoded {
    PictureDecodeResult result;
    std::vector<uint8_t> memory;  // the picture, then the guard
};

// The decoder is told only `capacity`, although the memory goes on for kGuard bytes more, so an
// overrun lands in the guard where a test can count it.
Decoded decode(const std::vector<uint8_t>& bytes, std::size_t capacity = kPicture)
{
    Decoded decoded;
    decoded.memory.assign(capacity + kGuard, kUntouched);
    auto file = fileOf(bytes);
    decoded.result = decodePictureRuns(file.get(), decoded.memory.data(), capacity);
    return decoded;
}

// Counts over the half-open range from `from` up to but not including `to`, which must not exceed
// the size of the memory. Each comparison adds 0 or 1.
std::size_t countOf(const std::vector<uint8_t>& memory, std::size_t from, std::size_t to, uint8_t value)
{
    std::size_t count = 0;
    for (std::size_t i = from; i < to; ++i) count += memory[i] == value;
    return count;
}

TEST(PictureDecoder, ExpandsRunsInFileOrderAcrossRowsAndLeavesTheRestAlone)
{
    std::vector<uint8_t> bytes;
    appendRun(bytes, 300, 7);
    appendRun(bytes, 0x1234, 200);  // little-endian: 4660 pixels
    // Index 0 is a colour like the others here and has to be written. The run covers bytes 4960 to
    // 4984, after 300 + 4660 pixels.
    appendRun(bytes, 25, 0);
    const Decoded decoded = decode(bytes);

    EXPECT_EQ(decoded.result.pixelsWritten, 300u + 0x1234u + 25u);
    EXPECT_EQ(decoded.result.runsRead, 3u);
    EXPECT_FALSE(decoded.result.overlong);
    EXPECT_EQ(decoded.result.strayBytes, 0u);
    EXPECT_EQ(countOf(decoded.memory, 0, 300, 7), 300u);
    EXPECT_EQ(countOf(decoded.memory, 300, 300 + 0x1234, 200), 0x1234u);
    EXPECT_EQ(countOf(decoded.memory, 300 + 0x1234, 325 + 0x1234, 0), 25u);
    // The buffer is not cleared: what the file does not reach keeps its old bytes.
    EXPECT_EQ(countOf(decoded.memory, 325 + 0x1234, decoded.memory.size(), kUntouched),
              decoded.memory.size() - 325 - 0x1234);
}

TEST(PictureDecoder, IgnoresTheOneOrTwoBytesOfALastIncompleteRecord)
{
    for (const std::size_t stray : {1u, 2u}) {
        std::vector<uint8_t> bytes;
        appendRun(bytes, 10, 3);
        appendRun(bytes, 500, 9);
        // The two records take six bytes. Cutting the last one down to `stray` bytes leaves four
        // or five, and with two strays the length 500 is complete but its index is missing, so
        // none of its pixels may appear.
        bytes.resize(bytes.size() - kPictureRunBytes + stray);
        const Decoded decoded = decode(bytes);
        EXPECT_EQ(decoded.result.pixelsWritten, 10u) << stray;
        EXPECT_EQ(decoded.result.runsRead, 1u) << stray;
        EXPECT_EQ(decoded.result.strayBytes, stray) << stray;
        EXPECT_EQ(decoded.memory[10], kUntouched) << stray;
    }
}

TEST(PictureDecoder, AnEmptyFileDecodesNothing)
{
    const Decoded decoded = decode({});
    EXPECT_EQ(decoded.result.pixelsWritten, 0u);
    EXPECT_EQ(decoded.result.runsRead, 0u);
    EXPECT_FALSE(decoded.result.overlong);
    EXPECT_EQ(countOf(decoded.memory, 0, decoded.memory.size(), kUntouched), decoded.memory.size());
}

TEST(PictureDecoder, AZeroLengthRunWritesNothing)
{
    std::vector<uint8_t> bytes;
    appendRun(bytes, 4, 1);
    appendRun(bytes, 0, 2);
    appendRun(bytes, 4, 3);
    const Decoded decoded = decode(bytes);
    EXPECT_EQ(decoded.result.pixelsWritten, 8u);
    // The empty run still counts as a record read, but it does not move the write position: the
    // third run starts at pixel 4.
    EXPECT_EQ(decoded.result.runsRead, 3u);
    EXPECT_EQ(countOf(decoded.memory, 0, 4, 1), 4u);
    EXPECT_EQ(countOf(decoded.memory, 4, 8, 3), 4u);
    EXPECT_EQ(countOf(decoded.memory, 0, kPicture, 2), 0u);
}

TEST(PictureDecoder, ARunOf65535IsExpandedInFull)
{
    std::vector<uint8_t> bytes;
    appendRun(bytes, 65535, 42);
    // The capacity exceeds the longest length a record can hold, so nothing is cut off. A length
    // taken as a signed 16-bit number would be -1 here.
    const Decoded decoded = decode(bytes, 70000);
    EXPECT_EQ(decoded.result.pixelsWritten, 65535u);
    EXPECT_FALSE(decoded.result.overlong);
    EXPECT_EQ(countOf(decoded.memory, 0, 65535, 42), 65535u);
    EXPECT_EQ(decoded.memory[65535], kUntouched);
}

TEST(PictureDecoder, PixelsPastThePictureAreDroppedAndNothingBeyondItIsWritten)
{
    struct Case {
        const char* name;
        std::vector<uint16_t> runs;
        // Records read up to and including the one whose pixels no longer fit; those after it are
        // not counted.
        std::size_t runsRead;
    };
    // The first case has 1535 pixels too many, which would fit inside the guard if they were
    // written. In the second, 63990 + 20 passes the end by ten, so the runs of 500 and 7 are not
    // reached. In the third the picture is exactly full, and only the next run makes it overlong.
    const std::vector<Case> cases = {
        {"one run of 65535", {65535}, 1},
        {"a run crossing the end, then more", {63990, 20, 500, 7}, 2},
        {"a whole picture, then more", {64000, 1}, 2},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes;
        for (std::size_t i = 0; i < c.runs.size(); ++i) appendRun(bytes, c.runs[i], static_cast<uint8_t>(i + 1));
        const Decoded decoded = decode(bytes);
        EXPECT_EQ(decoded.result.pixelsWritten, kPicture) << c.name;
        EXPECT_TRUE(decoded.result.overlong) << c.name;
        EXPECT_EQ(decoded.result.runsRead, c.runsRead) << c.name;
        EXPECT_EQ(countOf(decoded.memory, kPicture, kPicture + kGuard, kUntouched), kGuard) << c.name;
    }
}

TEST(PictureDecoder, ZeroLengthRunsAfterAWholePictureAreNotExcess)
{
    // A full picture alone does not end the reading: both empty runs are still read, and since
    // they drop no pixel the result is not overlong.
    std::vector<uint8_t> bytes;
    appendRun(bytes, 64000, 5);
    appendRun(bytes, 0, 6);
    appendRun(bytes, 0, 7);
    const Decoded decoded = decode(bytes);
    EXPECT_EQ(decoded.result.pixelsWritten, kPicture);
    EXPECT_EQ(decoded.result.runsRead, 3u);
    EXPECT_FALSE(decoded.result.overlong);
}

}  // namespace
}  // namespace tangleroo
