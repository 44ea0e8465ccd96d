/*
 * Converts a GameData record to and from one fixed sequence of bytes. The encoder appends each
 * part through a Writer, and the decoder walks the same sequence through a Reader, comparing the
 * fixed parts and keeping the values. Both take member names and types from one table but list the
 * values by hand, so a changed member needs the table and both lists changed together. Read
 * failures are remembered, which lets the decoder check once at the end.
 */
#include "arcade/save_file.h"

#include <cstdint>
#include <iterator>

namespace tapfall::save_file {

namespace {

// Record types, the one binary type and the primitive types of the stream.
constexpr std::uint8_t kSerializationHeader = 0x00;
constexpr std::uint8_t kClassWithMembersAndTypes = 0x05;
constexpr std::uint8_t kMessageEnd = 0x0B;
constexpr std::uint8_t kBinaryLibrary = 0x0C;
constexpr std::uint8_t kPrimitive = 0x00;
constexpr std::uint8_t kBoolean = 0x01;
constexpr std::uint8_t kInt32 = 0x08;

constexpr std::int32_t kRootId = 1; // the record is object 1, the root
constexpr std::int32_t kHeaderId = -1;
constexpr std::int32_t kMajorVersion = 1;
constexpr std::int32_t kMinorVersion = 0;
constexpr std::int32_t kLibraryId = 2;
constexpr std::string_view kClassName = "GameData";

struct Member {
    std::string_view name;
    std::uint8_t type;
};
// This order sets the order of the names and type codes in the stream; the value lines in `encode`
// and `decode` must follow it.
constexpr Member kMembers[] = {
    {"isGameStartedFirstTime", kBoolean},
    {"isMusicOn", kBoolean},
    {"hiScore", kInt32},
    {"points", kInt32},
    {"textureStyle", kInt32},
    {"canShowAds", kBoolean},
    {"showRate", kBoolean},
};
constexpr auto kMemberCount = static_cast<std::int32_t>(std::size(kMembers));

class Writer {
public:
    void byte(std::uint8_t value) { out_ += static_cast<char>(value); }
    void int32(std::int32_t value) {
        // Unsigned bits keep negative values simple: -1 goes out as four bytes FF, and 300 as 2C
        // 01 00 00, whatever the machine's byte order.
        const auto bits = static_cast<std::uint32_t>(value);
        for (int shift = 0; shift < 32; shift += 8)
            byte(static_cast<std::uint8_t>(bits >> shift));
    }
    void boolean(bool value) { byte(value ? 1 : 0); }
    void string(std::string_view text) {
        std::size_t length = text.size();
        // The cast keeps the low eight bits, so each round emits seven bits of length plus the
        // continuation bit. A length of 300 becomes AC 02.
        while (length >= 0x80) {
            byte(static_cast<std::uint8_t>(length | 0x80));
            length >>= 7;
        }
        byte(static_cast<std::uint8_t>(length));
        out_ += text;
    }
    // Moves the bytes out, so call it last.
    std::string take() { return std::move(out_); }

private:
    std::string out_;
};

// Reads from the front of the bytes; every read fails, and every later one with it, when it
// would run past the end or finds something other than what is expected.
class Reader {
public:
    // Keeps a view, not a copy: the bytes must outlive the reader and the views that `string`
    // returns.
    explicit Reader(std::string_view bytes) : rest_(bytes) {}

    bool ok() const { return ok_; }
    bool atEnd() const { return rest_.empty(); }

    // A failed read returns 0, which looks like real data; only `ok` tells the two apart.
    std::uint8_t byte() {
        if (!ok_ || rest_.empty()) return fail();
        const auto value = static_cast<std::uint8_t>(rest_.front());
        rest_.remove_prefix(1);
        return value;
    }
    std::int32_t int32() {
        std::uint32_t bits = 0;
        for (int shift = 0; shift < 32; shift += 8)
            bits |= std::uint32_t{byte()} << shift;
        return static_cast<std::int32_t>(bits);
    }
    bool boolean() {
        const std::uint8_t value = byte();
        if (value > 1) fail();
        return value == 1;
    }
    std::string_view string() {
        // At most five length bytes, for a length of at most 2^31 - 1.
        std::uint32_t length = 0;
        for (int shift = 0;; shift += 7) {
            const std::uint8_t part = byte();
            // The fifth byte may add only three bits, 28 + 3 = 31. A continuation bit there also
            // exceeds 07, so the loop cannot reach a sixth byte.
            if (shift == 28 && part > 0x07) fail();
            if (!ok_) return {};
            length |= std::uint32_t{part & 0x7Fu} << shift;
            if ((part & 0x80) == 0) break;
        }
        // Checked before taking the text, because `substr` would quietly shorten an overlong
        // length to what is left.
        if (length > rest_.size()) {
            fail();
            return {};
        }
        const std::string_view text = rest_.substr(0, length);
        rest_.remove_prefix(length);
        return text;
    }

    void expectByte(std::uint8_t value) {
        // After a failed read the 0 may equal the expected value, but `ok_` is already false, so
        // the failure stands.
        if (byte() != value) fail();
    }
    void expectInt32(std::int32_t value) {
        if (int32() != value) fail();
    }
    void expectString(std::string_view text) {
        if (string() != text) fail();
    }

private:
    // Returns 0 so that `byte` can fail and return in one statement. Nothing sets `ok_` back to
    // true.
    std::uint8_t fail() {
        ok_ = false;
        return 0;
    }

    std::string_view rest_;
    bool ok_ = true;
};

} // namespace

std::string encode(const GameData& record) {
    Writer w;
    w.byte(kSerializationHeader);
    w.int32(kRootId);
    w.int32(kHeaderId);
    w.int32(kMajorVersion);
    w.int32(kMinorVersion);

    w.byte(kBinaryLibrary);
    w.int32(kLibraryId);
    w.string(kLibraryName);

    w.byte(kClassWithMembersAndTypes);
    w.int32(kRootId);
    w.string(kClassName);
    w.int32(kMemberCount);
    // Names, primitive marks and type codes go out as three separate runs, not member by member.
    for (const Member& m : kMembers)
        w.string(m.name);
    for (std::size_t i = 0; i < std::size(kMembers); ++i)
        w.byte(kPrimitive);
    for (const Member& m : kMembers)
        w.byte(m.type);
    w.int32(kLibraryId);

    // The values carry no names or tags, so position alone identifies them: swapping `hiScore` and
    // `points` on one side would still decode, with the two numbers exchanged.
    w.boolean(record.isGameStartedFirstTime);
    w.boolean(record.isMusicOn);
    w.int32(record.hiScore);
    w.int32(record.points);
    w.int32(record.textureStyle);
    w.boolean(record.canShowAds);
    w.boolean(record.showRate);

    w.byte(kMessageEnd);
    return w.take();
}

std::optional<GameData> decode(std::string_view bytes) {
    Reader r(bytes);
    r.expectByte(kSerializationHeader);
    r.expectInt32(kRootId);
    r.expectInt32(kHeaderId);
    r.expectInt32(kMajorVersion);
    r.expectInt32(kMinorVersion);

    r.expectByte(kBinaryLibrary);
    r.expectInt32(kLibraryId);
    r.string(); // any library name: the class is known by its own name alone

    r.expectByte(kClassWithMembersAndTypes);
    r.expectInt32(kRootId);
    r.expectString(kClassName);
    r.expectInt32(kMemberCount);
    for (const Member& m : kMembers)
        r.expectString(m.name);
    for (std::size_t i = 0; i < std::size(kMembers); ++i)
        r.expectByte(kPrimitive);
    for (const Member& m : kMembers)
        r.expectByte(m.type);
    r.expectInt32(kLibraryId);

    // Filled even if an earlier check failed; the zeroes read then are thrown away by the test at
    // the end.
    GameData record;
    record.isGameStartedFirstTime = r.boolean();
    record.isMusicOn = r.boolean();
    record.hiScore = r.int32();
    record.points = r.int32();
    record.textureStyle = r.int32();
    record.canShowAds = r.boolean();
    record.showRate = r.boolean();

    r.expectByte(kMessageEnd);
    // Both tests are needed: `ok` covers a wrong or short stream, `atEnd` rejects extra bytes
    // after a complete one.
    if (!r.ok() || !r.atEnd()) return std::nullopt;
    return record;
}

} // namespace tapfall::save_file
