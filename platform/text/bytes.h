#pragma once

// Little-endian binary data, as the replay files, the network's packets and beacon and the chunks of wave
// files hold it: one reader that never reads outside its bytes, and one writer of the same forms.

#include <QByteArray>
#include <QByteArrayView>

#include <cstdint>

namespace platform {

// Signed numbers as unsigned ones that stay small when the number is near zero (0, -1, 1, -2... become
// 0, 1, 2, 3...), so that a varint holds them in few bytes.
constexpr std::uint64_t zigzag(std::int64_t v) {
    return (std::uint64_t(v) << 1) ^ std::uint64_t(v >> 63);
}
constexpr std::int64_t unzigzag(std::uint64_t v) {
    return std::int64_t(v >> 1) ^ -std::int64_t(v & 1);
}

// Reads fields in order from a view of bytes, which must outlive it. The first read that does not fit in
// what is left (or a format's own check calling fail()) makes the reader fail for good: that read and every
// later one give zero or an empty view, and read nothing. So a format may read all its fields and ask ok()
// once at the end.
class ByteReader {
  public:
    explicit ByteReader(QByteArrayView bytes) : bytes_(bytes) {}

    bool ok() const { return ok_; }
    void fail() { ok_ = false; }
    // Where the next read starts; a failed reader stays where the read that failed began.
    qsizetype pos() const { return pos_; }
    // Nothing is left to a reader that failed.
    qsizetype remaining() const { return ok_ ? bytes_.size() - pos_ : 0; }

    std::uint8_t u8();
    std::int8_t i8() { return std::int8_t(u8()); }
    std::uint16_t u16();
    std::uint32_t u32();
    std::uint64_t u64();
    // An unsigned LEB128 number: seven bits a byte, the lowest first, the high bit set on all but the last.
    // One of more than 64 bits fails.
    std::uint64_t varint();
    // The next `n` bytes, as a view into the reader's bytes.
    QByteArrayView bytes(qsizetype n);
    void skip(qsizetype n) { take(n); }

  private:
    // The next `n` bytes, or null (and the reader fails) when fewer are left or `n` is negative.
    const char *take(qsizetype n);

    QByteArrayView bytes_;
    qsizetype pos_ = 0;
    bool ok_ = true;
};

// Appends the reader's forms to a byte array, which must outlive it.
class ByteWriter {
  public:
    explicit ByteWriter(QByteArray &out) : out_(out) {}

    ByteWriter &u8(std::uint8_t v);
    ByteWriter &i8(std::int8_t v) { return u8(std::uint8_t(v)); }
    ByteWriter &u16(std::uint16_t v);
    ByteWriter &u32(std::uint32_t v);
    ByteWriter &u64(std::uint64_t v);
    // In the fewest bytes.
    ByteWriter &varint(std::uint64_t v);
    ByteWriter &bytes(QByteArrayView b);

  private:
    QByteArray &out_;
};

}  // namespace platform
