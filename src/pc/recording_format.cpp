/*
 * Turns a recording into bytes and back. When reading, checkRecording decodes the header with a
 * Reader, then lets an EntryStream take over at the byte where the header stopped and decode
 * entries from a sliding window; parseRecording does the same over bytes in memory and collects
 * the entries. When writing, appendHeader comes first, then the calls of one EntryEncoder in the
 * order of the run. Both directions carry a running time that each timed entry moves on, so
 * entries can only be coded and decoded in sequence from the first. Reading stops at the first
 * fault, whose message gives the byte.
 */
#include "pc/recording_format.h"

#include <algorithm>
#include <limits>

#include "pc/clock.h"

namespace pc::recording {

namespace {

// The low three bits of an entry's first varint.
enum Tag : uint8_t {
    // These values are stored in files, so changing one makes existing recordings unreadable. The
    // value 6 has no meaning here and ends in the default case of EntryStream::next.
    kTagMotion = 0,
    kTagPoint = 1,
    kTagButton = 2,
    kTagKey = 3,
    kTagIdle = 4,
    kTagMark = 5,
    kTagTrailer = 7,
};
// The time delta sits above these bits in the same varint, so a delta of up to 15 microseconds
// still fits one byte with its tag: 15 << 3 | 7 is 127.
constexpr int kTagBits = 3;

constexpr uint8_t kFlagMouse = 1;
constexpr uint8_t kFlagHighScoreFile = 2;

// Writes seven bits at a time, lowest first, with the high bit set on each byte that has another
// after it: 300 becomes AC 02. A full 64-bit value takes ten bytes, and the caller provides the
// room.
size_t putVarint(uint64_t value, uint8_t* out)
{
    size_t n = 0;
    while (value >= 0x80) {
        // The cast drops what lies above the low eight bits, and the OR sets the continuation bit
        // whatever the eighth bit was.
        out[n++] = static_cast<uint8_t>(value | 0x80);
        value >>= 7;
    }
    out[n++] = static_cast<uint8_t>(value);
    return n;
}

// Maps 0, -1, 1, -2 to 0, 1, 2, 3, so that numbers near zero stay short as varints whatever their
// sign. The right shift gives all ones for a negative value, which flips the doubled bits.
uint64_t zigzag(int64_t value) { return (static_cast<uint64_t>(value) << 1) ^ static_cast<uint64_t>(value >> 63); }

// The low bit carries the sign: 3 gives 1 ^ -1, which is -2.
int64_t unzigzag(uint64_t value) { return static_cast<int64_t>(value >> 1) ^ -static_cast<int64_t>(value & 1); }

// Low byte first, at a fixed width: 1 in two bytes is 01 00. Bits above that width are dropped.
void putLittle(std::vector<uint8_t>& out, uint64_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// Reads the bytes front to back; the first fault stops it and names itself.
class Reader {
public:
    // `bytes` stand at `base` in the file, which the messages count from.
    explicit Reader(std::span<const uint8_t> bytes, uint64_t base = 0) : bytes_(bytes), base_(base) {}

    bool failed() const { return !error_.empty(); }
    const std::string& error() const { return error_; }
    size_t offset() const { return offset_; }
    bool atEnd() const { return offset_ == bytes_.size(); }
    void setPart(const char* part) { part_ = part; }

    // Only the first message is kept. The reads after a fault return 0, so the checks that follow
    // them may run and even fail without hiding the real cause.
    void fail(const std::string& what)
    {
        if (error_.empty()) error_ = what + " at byte " + std::to_string(base_ + offset_);
    }

    // Whether the bytes that are there agree with `prefix` (a short file: as far as it goes).
    bool startsWith(std::span<const uint8_t> prefix) const
    {
        // An empty file matches nothing, while a file holding just "TNG" passes, so that
        // readHeader reports it as truncated and not as some other kind of file.
        const size_t n = std::min(prefix.size(), bytes_.size());
        return n > 0 && std::equal(prefix.begin(), prefix.begin() + static_cast<long>(n), bytes_.begin());
    }

    // The other reads go through here, so this is the one bounds check. On failure `at` is left as
    // it was, and once a fault is set nothing more is taken.
    bool take(size_t n, const uint8_t*& at)
    {
        if (failed()) return false;
        // Subtracting cannot wrap because offset_ never passes the size, whereas offset_ + n could
        // overflow for a huge n.
        if (bytes_.size() - offset_ < n) {
            // Moves to the end first, so that the message gives the place where the bytes ran out.
            offset_ = bytes_.size();
            fail(std::string("truncated: the file ends inside ") + part_);
            return false;
        }
        at = bytes_.data() + offset_;
        offset_ += n;
        return true;
    }

    // Returns 0 on a fault, so a caller may read several fields and test failed() once afterwards.
    uint64_t little(int n)
    {
        const uint8_t* at = nullptr;
        if (!take(static_cast<size_t>(n), at)) return 0;
        uint64_t value = 0;
        for (int i = 0; i < n; ++i) value |= static_cast<uint64_t>(at[i]) << (8 * i);
        return value;
    }

    uint64_t varint()
    {
        const size_t start = offset_;
        uint64_t value = 0;
        // Ten rounds at most, with shifts 0 to 63. A tenth byte that still asks for another leaves
        // the loop and is refused below.
        for (int shift = 0; shift < 64; shift += 7) {
            const uint8_t* at = nullptr;
            if (!take(1, at)) return 0;
            const uint64_t part = *at & 0x7f;
            // Nine bytes have filled 63 bits, so the tenth has room for one more; a larger part
            // would lose bits in the shift.
            if (shift == 63 && part > 1) break;
            value |= part << shift;
            if ((*at & 0x80) == 0) return value;
        }
        // Goes back so that the message names the first byte of the number, not the one after its
        // last.
        offset_ = start;
        fail("a number longer than 64 bits");
        return 0;
    }

    // After a failed varint the value is 0, which is in range, so the earlier fault stands.
    int32_t int32Value(const char* what)
    {
        const int64_t value = unzigzag(varint());
        if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max()) {
            fail(std::string("a ") + what + " out of range");
            return 0;
        }
        return static_cast<int32_t>(value);
    }

private:
    std::span<const uint8_t> bytes_;
    uint64_t base_ = 0;
    size_t offset_ = 0;
    const char* part_ = "the header";
    std::string error_;
};

// Reads the fields in the order appendHeader writes them. The result counts only if the reader has
// not failed; after a fault the header is partly filled.
Header readHeader(Reader& in)
{
    Header header;
    if (!in.startsWith(kMagic)) {
        in.fail("not a Tangleroo recording (it does not begin with \"TNGLDEMO\")");
        return header;
    }
    const uint8_t* magic = nullptr;
    if (!in.take(kMagic.size(), magic)) return header;
    // The version is settled before any field after it is read, so another version gets this
    // message and not a misleading one about its contents.
    const uint64_t version = in.little(2);
    if (!in.failed() && version != kFormatVersion) {
        in.fail("a recording in format version " + std::to_string(version) + "; this program reads version " +
                std::to_string(kFormatVersion));
        return header;
    }
    const uint64_t length = in.little(1);
    // Failing here makes the take below refuse, so an excessive length never reaches the text. The
    // high-score size further down is held back in the same way.
    if (length > kLongestProgramVersion) in.fail("a program version longer than 64 bytes");
    const uint8_t* text = nullptr;
    if (!in.take(static_cast<size_t>(length), text)) return header;
    if (!std::all_of(text, text + length, [](uint8_t c) { return c >= 0x20 && c < 0x7f; })) {
        in.fail("a program version that is not printable text");
        return header;
    }
    header.programVersion.assign(text, text + length);
    header.epochSeconds = static_cast<int64_t>(in.little(8));
    if (!isEpochInRange(header.epochSeconds)) in.fail("a calendar time outside the years 1 to 9999");
    const uint64_t flags = in.little(1);
    // A bit without a meaning here is refused, not ignored.
    if ((flags & ~uint64_t{kFlagMouse | kFlagHighScoreFile}) != 0) in.fail("unknown header flags");
    header.mouseInstalled = (flags & kFlagMouse) != 0;
    const uint64_t size = in.little(4);
    if (size > kLargestHighScoreFile) in.fail("a high-score file larger than 64 KiB");
    if ((flags & kFlagHighScoreFile) == 0 && size != 0) in.fail("high-score bytes without a high-score file");
    const uint8_t* file = nullptr;
    if (!in.take(static_cast<size_t>(size), file)) return header;
    // The flag decides, not the size: an empty high-score file comes back as present with no
    // bytes, which differs from none at all.
    if ((flags & kFlagHighScoreFile) != 0) header.highScoreFile.emplace(file, file + size);
    return header;
}

// The longest header: the magic, the version, the program version, the calendar, the flags
// and the largest high-score file.
constexpr size_t kLongestHeaderBytes =
    kMagic.size() + 2 + 1 + kLongestProgramVersion + 8 + 1 + 4 + kLargestHighScoreFile;

// Fills `into` from `offset` on for as long as the source has bytes; none when it cannot be read.
std::optional<size_t> readFully(ByteSource& source, uint64_t offset, std::span<uint8_t> into)
{
    size_t got = 0;
    // Asks again after a short read, so only a read of 0 bytes counts as the end.
    while (got < into.size()) {
        const std::optional<size_t> n = source.read(offset + got, into.subspan(got));
        if (!n) return std::nullopt;
        if (*n == 0) break;
        got += *n;
    }
    return got;
}

}  // namespace

std::optional<size_t> SpanSource::read(uint64_t offset, std::span<uint8_t> into)
{
    // Must come before the subtraction, which would wrap for an offset past the end.
    if (offset >= bytes_.size()) return 0;
    const size_t n = std::min(into.size(), bytes_.size() - static_cast<size_t>(offset));
    std::copy_n(bytes_.begin() + static_cast<long>(offset), n, into.begin());
    return n;
}

// Keeps the fault in last_, so that later calls of next() return it again without reading on.
EntryStream::Item EntryStream::fault(std::string what)
{
    error_ = std::move(what);
    last_ = Item::Fault;
    return Item::Fault;
}

// Moves the unread bytes to the front of the window and fills the rest from the source.
// windowOffset_ grows by what at_ loses, so their sum stays the same place in the file.
bool EntryStream::refill()
{
    std::copy(window_.begin() + static_cast<long>(at_), window_.begin() + static_cast<long>(size_), window_.begin());
    windowOffset_ += at_;
    size_ -= at_;
    at_ = 0;
    const std::optional<size_t> got = readFully(*source_, windowOffset_ + size_, std::span(window_).subspan(size_));
    if (!got) return false;
    // A window left short means the source is used up. If the bytes end exactly with the window,
    // the flag stays false until a later refill gets nothing.
    sourceEnded_ = size_ + *got < window_.size();
    size_ += *got;
    return true;
}

EntryStream::Item EntryStream::next()
{
    if (last_) return *last_;
    // After this the window holds at least kLongestEntryBytes or all that is left, so an entry
    // that runs out of bytes below is cut off in the file itself and not just at the window's
    // edge.
    if (!fill()) return fault("the file could not be read at byte " + std::to_string(windowOffset_ + at_));
    if (at_ == size_) {
        last_ = Item::End;
        return Item::End;
    }
    // Works on the unread bytes without moving at_, which advances only once an entry has decoded
    // whole. The base makes its messages count from the start of the file.
    Reader in{std::span<const uint8_t>(window_).subspan(at_, size_ - at_), windowOffset_ + at_};
    in.setPart("an entry");
    const uint64_t first = in.varint();
    // A first number of 40 means 5 microseconds after the time before (40 >> 3) and tag 0, a
    // motion.
    const uint64_t delta = first >> kTagBits;
    const auto tag = static_cast<uint8_t>(first & ((1u << kTagBits) - 1));
    if (in.failed()) return fault(in.error());
    // Compared with what is left of the limit, since adding first could wrap. timeUs_ thus stays
    // within kLongestRunUs, which keeps the subtraction valid.
    if (delta > kLongestRunUs - timeUs_) {
        in.fail("a PC time beyond 31 years");
        return fault(in.error());
    }
    timeUs_ += delta;
    Entry& entry = entry_;
    // Clears the fields that this kind of entry does not set, which would otherwise keep the
    // values of the entry before.
    entry = Entry{};
    entry.timeUs = timeUs_;
    switch (tag) {
    case kTagMotion:
    case kTagPoint:
        entry.event.kind = tag == kTagMotion ? InputEvent::Kind::Motion : InputEvent::Kind::Point;
        entry.event.a = in.int32Value("coordinate");
        entry.event.b = in.int32Value("coordinate");
        break;
    case kTagButton: {
        entry.event.kind = InputEvent::Kind::Button;
        entry.event.a = in.int32Value("button");
        const uint64_t down = in.little(1);
        if (down > 1) in.fail("a button that is neither up nor down");
        entry.event.b = static_cast<int32_t>(down);
        break;
    }
    case kTagKey:
        entry.event.kind = InputEvent::Kind::Key;
        entry.event.a = static_cast<int32_t>(in.little(1));
        entry.event.b = static_cast<int32_t>(in.little(1));
        break;
    case kTagIdle: {
        entry.kind = Entry::Kind::Idle;
        const uint64_t wait = in.varint();
        if (wait > kLongestRunUs - timeUs_) in.fail("a PC time beyond 31 years");
        // The next delta counts from the end of the wait: a wait that begins at 100 and lasts 50,
        // then a delta of 10, gives 160.
        timeUs_ += wait;
        entry.resumeUs = timeUs_;
        break;
    }
    case kTagMark:
        // The encoder writes a mark as its bare tag, so any delta here is a fault; accepting one
        // would shift the times after it.
        if (delta != 0) in.fail("a mark with a time of its own");
        entry.kind = Entry::Kind::Mark;
        break;
    case kTagTrailer: {
        in.setPart("the trailer");
        trailer_.finalUs = timeUs_;
        const uint64_t ending = in.little(1);
        if (ending > static_cast<uint8_t>(Ending::ClosedWhileIdle)) in.fail("an unknown ending");
        trailer_.ending = static_cast<Ending>(ending);
        trailer_.status = in.int32Value("status");
        trailer_.stateHash = in.little(8);
        if (in.failed()) return fault(in.error());
        at_ += in.offset();
        // Refills before looking for more, because the trailer may end just where the window does
        // while the file goes on.
        if (!fill()) return fault("the file could not be read at byte " + std::to_string(windowOffset_ + at_));
        if (at_ != size_) return fault("bytes after the trailer at byte " + std::to_string(windowOffset_ + at_));
        last_ = Item::Trailer;
        return Item::Trailer;
    }
    default:
        return fault("an entry of unknown kind " + std::to_string(tag) + " at byte " +
                     std::to_string(windowOffset_ + at_));
    }
    if (in.failed()) return fault(in.error());
    at_ += in.offset();
    return Item::Entry;
}

// `eachEntry` sees entries before the rest of the file has been checked, so what it gathered must
// be dropped if no outline comes back, as parseRecording does.
CheckedRecording checkRecording(ByteSource& source, const std::function<void(const Entry&)>& eachEntry)
{
    std::vector<uint8_t> start(kLongestHeaderBytes);
    const std::optional<size_t> got = readFully(source, 0, start);
    if (!got) return {std::nullopt, "the file could not be read"};
    // Cut to what was read, so that the reader meets the real end of a short file and not padding
    // zeros.
    start.resize(*got);
    Reader in(start);
    Outline outline;
    outline.header = readHeader(in);
    if (in.failed()) return {std::nullopt, in.error()};
    outline.entriesOffset = in.offset();
    EntryStream entries(source, outline.entriesOffset);
    for (;;) {
        switch (entries.next()) {
        case EntryStream::Item::Entry: {
            const Entry& entry = entries.entry();
            if (eachEntry) eachEntry(entry);
            if (entry.kind == Entry::Kind::Mark) {
                // Later marks are passed over, and no mark moves lastUs.
                if (!outline.markUs) outline.markUs = entry.timeUs;
            } else {
                outline.lastUs = entry.kind == Entry::Kind::Idle ? entry.resumeUs : entry.timeUs;
            }
            break;
        }
        case EntryStream::Item::Trailer: outline.trailer = entries.trailer(); return {std::move(outline), {}};
        // An end without a trailer is no fault: the outline comes back with `trailer` empty, as
        // for a run that was cut short.
        case EntryStream::Item::End: return {std::move(outline), {}};
        case EntryStream::Item::Fault: return {std::nullopt, entries.error()};
        }
    }
}

ParsedRecording parseRecording(std::span<const uint8_t> bytes)
{
    SpanSource source(bytes);
    Recording recording;
    CheckedRecording checked =
        checkRecording(source, [&recording](const Entry& entry) { recording.entries.push_back(entry); });
    if (!checked.outline) return {std::nullopt, std::move(checked.error)};
    recording.header = std::move(checked.outline->header);
    recording.trailer = checked.outline->trailer;
    return {std::move(recording), {}};
}

void appendHeader(std::vector<uint8_t>& out, const Header& header)
{
    out.insert(out.end(), kMagic.begin(), kMagic.end());
    putLittle(out, kFormatVersion, 2);
    // Clipped to the limit readHeader enforces, which also lets the length fit its single byte.
    const size_t length = std::min(header.programVersion.size(), kLongestProgramVersion);
    out.push_back(static_cast<uint8_t>(length));
    out.insert(out.end(), header.programVersion.begin(), header.programVersion.begin() + static_cast<long>(length));
    putLittle(out, static_cast<uint64_t>(header.epochSeconds), 8);
    const bool hasFile = header.highScoreFile.has_value();
    out.push_back(static_cast<uint8_t>((header.mouseInstalled ? kFlagMouse : 0) | (hasFile ? kFlagHighScoreFile : 0)));
    const size_t size = hasFile ? std::min(header.highScoreFile->size(), kLargestHighScoreFile) : 0;
    putLittle(out, size, 4);
    if (hasFile)
        out.insert(out.end(), header.highScoreFile->begin(), header.highScoreFile->begin() + static_cast<long>(size));
}

// `timeUs` must not lie before lastUs_, or the unsigned difference wraps to a huge delta. With 100
// before, a motion at 105 gives 5 << 3 | 0, the single byte 28h.
size_t EntryEncoder::encodeTime(uint64_t timeUs, uint8_t kind, uint8_t* out)
{
    const uint64_t delta = timeUs - lastUs_;
    lastUs_ = timeUs;
    return putVarint(delta << kTagBits | kind, out);
}

size_t EntryEncoder::encode(const Entry& entry, uint8_t* out)
{
    size_t n = 0;
    switch (entry.kind) {
    case Entry::Kind::Idle:
        n = encodeTime(entry.timeUs, kTagIdle, out);
        n += putVarint(entry.resumeUs - entry.timeUs, out + n);
        // Matches the reader, whose running time also stands at the end of the wait afterwards.
        lastUs_ = entry.resumeUs;
        return n;
    case Entry::Kind::Mark: return encodeMark(out);
    case Entry::Kind::Input: break;
    }
    const InputEvent& event = entry.event;
    switch (event.kind) {
    case InputEvent::Kind::Motion:
    case InputEvent::Kind::Point:
        n = encodeTime(entry.timeUs, event.kind == InputEvent::Kind::Motion ? kTagMotion : kTagPoint, out);
        n += putVarint(zigzag(event.a), out + n);
        n += putVarint(zigzag(event.b), out + n);
        return n;
    case InputEvent::Kind::Button:
        n = encodeTime(entry.timeUs, kTagButton, out);
        n += putVarint(zigzag(event.a), out + n);
        // Any value but 0 is written as 1, since the reader refuses other values.
        out[n++] = event.b != 0 ? 1 : 0;
        return n;
    case InputEvent::Kind::Key:
        n = encodeTime(entry.timeUs, kTagKey, out);
        // Only the low byte of each value is kept, and it reads back as 0 to 255.
        out[n++] = static_cast<uint8_t>(event.a);
        out[n++] = static_cast<uint8_t>(event.b);
        return n;
    }
    return n;
}

// The tag alone means a delta of 0: one byte, 05h, with lastUs_ untouched.
size_t EntryEncoder::encodeMark(uint8_t* out) { return putVarint(kTagMark, out); }

size_t EntryEncoder::encodeTrailer(const Trailer& trailer, uint8_t* out)
{
    size_t n = encodeTime(trailer.finalUs, kTagTrailer, out);
    out[n++] = static_cast<uint8_t>(trailer.ending);
    n += putVarint(zigzag(trailer.status), out + n);
    // A fixed eight bytes, low byte first, which the reader takes with little(8).
    for (int i = 0; i < 8; ++i) out[n++] = static_cast<uint8_t>(trailer.stateHash >> (8 * i));
    return n;
}

std::vector<uint8_t> encodeRecording(const Recording& recording)
{
    std::vector<uint8_t> bytes;
    appendHeader(bytes, recording.header);
    // One encoder serves the entries and the trailer, because each delta needs the time left by
    // the one before.
    EntryEncoder encoder;
    uint8_t entry[kLongestEntryBytes];
    for (const Entry& e : recording.entries) {
        const size_t n = encoder.encode(e, entry);
        bytes.insert(bytes.end(), entry, entry + n);
    }
    if (recording.trailer) {
        const size_t n = encoder.encodeTrailer(*recording.trailer, entry);
        bytes.insert(bytes.end(), entry, entry + n);
    }
    return bytes;
}

}  // namespace pc::recording
