/*
 * Turns little-endian bytes into numbers and back, whatever the machine's own byte order. Every
 * read goes through take(), the one place that checks bounds and moves the position; its null
 * becomes zero or an empty view. The writer appends the same forms and returns itself, so calls
 * can be chained.
 */
#include "platform/text/bytes.h"

#include <QtEndian>

namespace platform {

namespace {

template <class T>
T little(const char *p) {
    return p ? qFromLittleEndian<T>(p) : T(0);
}

template <class T>
void appendLittle(QByteArray &out, T v) {
    // T is deduced from the argument, so the type of `v` alone sets how many bytes go out.
    char b[sizeof(T)];
    qToLittleEndian(v, b);
    out.append(b, qsizetype(sizeof(T)));
}

}  // namespace

const char *ByteReader::take(qsizetype n) {
    // Compared with what is left, so that no sum of a position and a size can overflow.
    if (!ok_ || n < 0 || n > bytes_.size() - pos_) {
        ok_ = false;
        return nullptr;
    }
    const char *p = bytes_.data() + pos_;
    pos_ += n;
    return p;
}

std::uint8_t ByteReader::u8() {
    return little<std::uint8_t>(take(1));
}

std::uint16_t ByteReader::u16() {
    return little<std::uint16_t>(take(2));
}

std::uint32_t ByteReader::u32() {
    return little<std::uint32_t>(take(4));
}

std::uint64_t ByteReader::u64() {
    return little<std::uint64_t>(take(8));
}

std::uint64_t ByteReader::varint() {
    const qsizetype start = pos_;
    std::uint64_t v = 0;
    for (int shift = 0; shift < 64; shift += 7) {
        const std::uint8_t b = u8();
        // Ended early, or a tenth byte with more than the 64th bit.
        if (!ok_ || (shift == 63 && b > 1)) break;
        v |= std::uint64_t(b & 0x7F) << shift;
        if (!(b & 0x80)) return v;
    }
    ok_ = false;
    // The bytes before the bad one had already moved the position, so it goes back to the number's
    // first byte.
    pos_ = start;
    return 0;
}

QByteArrayView ByteReader::bytes(qsizetype n) {
    const char *p = take(n);
    // Zero bytes also give an empty view; only ok() tells that from a failure.
    return p ? QByteArrayView(p, n) : QByteArrayView();
}

ByteWriter &ByteWriter::u8(std::uint8_t v) {
    out_.append(char(v));
    return *this;
}

ByteWriter &ByteWriter::u16(std::uint16_t v) {
    appendLittle(out_, v);
    return *this;
}

ByteWriter &ByteWriter::u32(std::uint32_t v) {
    appendLittle(out_, v);
    return *this;
}

ByteWriter &ByteWriter::u64(std::uint64_t v) {
    appendLittle(out_, v);
    return *this;
}

ByteWriter &ByteWriter::varint(std::uint64_t v) {
    while (v >= 0x80) {
        // The eighth bit, overwritten here by the mark, survives the shift by seven into the next
        // byte: 300 goes out as AC 02.
        out_.append(char(std::uint8_t(v) | 0x80));
        v >>= 7;
    }
    out_.append(char(v));
    return *this;
}

ByteWriter &ByteWriter::bytes(QByteArrayView b) {
    out_.append(b);
    return *this;
}

}  // namespace platform
