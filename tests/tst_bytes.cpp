// The reader and writer of little-endian data under the replays, the packets, the beacon and the wave chunks:
// the bytes of every form, and a reader that fails for good at the first read that does not fit and never
// reads outside its view.

#include "platform/text/bytes.h"

#include <QTest>

#include <cstdint>
#include <limits>

using platform::ByteReader;
using platform::ByteWriter;

namespace {

// Table-driven checks of the byte reader and writer, in which a row names an operation and `put`
// and `get` turn it into a call, so that one test body serves every form. The round trip goes from
// a number to bytes and back, then over each cut of those bytes. The failure test starts from
// fixed bytes and compares the result, the reader's state and its position, then reads on to see
// that a failure lasts. The zigzag test calls two free functions and needs neither reader nor
// writer.
enum class Read { U8, I8, U16, U32, U64, Varint, Bytes, Skip, Fail };

// The casts keep the low bits, so a row's `quint64(-2)` reaches `i8` as -2 and is written as `fe`.
void put(ByteWriter &w, Read form, quint64 v) {
    switch (form) {
        case Read::U8:
            w.u8(std::uint8_t(v));
            break;
        case Read::I8:
            w.i8(std::int8_t(v));
            break;
        case Read::U16:
            w.u16(std::uint16_t(v));
            break;
        case Read::U32:
            w.u32(std::uint32_t(v));
            break;
        case Read::U64:
            w.u64(v);
            break;
        // Varint lands here. So would Bytes, Skip and Fail, which write nothing of their own;
        // `roundTrip_data` must give them no rows.
        default:
            w.varint(v);
            break;
    }
}

// What one read gave: the number, or the count of bytes taken; a signed byte as its 64-bit extension.
quint64 get(ByteReader &r, Read read, qsizetype n = 0) {
    switch (read) {
        case Read::U8:
            return r.u8();
        case Read::I8:
            // -2 comes back as 2^64 - 2, the very `quint64(-2)` the row holds.
            return quint64(qint64(r.i8()));
        case Read::U16:
            return r.u16();
        case Read::U32:
            return r.u32();
        case Read::U64:
            return r.u64();
        case Read::Varint:
            return r.varint();
        case Read::Bytes:
            // A failed read and a granted read of no bytes both give 0 here; only `ok()` tells
            // them apart.
            return quint64(r.bytes(n).size());
        case Read::Skip:
            r.skip(n);
            return 0;
        case Read::Fail:
            r.fail();
            return 0;
    }
    // Reached only by a value that is no enumerator. With no `default` above, a compiler can warn
    // of a form added to Read but not handled.
    return 0;
}

}  // namespace

// Lets a Read travel through the test table's columns and QFETCH. The macro has to stand outside
// any namespace.
Q_DECLARE_METATYPE(Read)

class TestBytes : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void roundTrip_data();
    void roundTrip();
    void failureIsStickyAndInBounds_data();
    void failureIsStickyAndInBounds();
    void zigzag_data();
    void zigzag();
};

void TestBytes::roundTrip_data() {
    QTest::addColumn<Read>("form");
    QTest::addColumn<quint64>("value");
    QTest::addColumn<QByteArray>("hex");
    QTest::newRow("u8") << Read::U8 << quint64(0xAB) << QByteArray("ab");
    QTest::newRow("i8, negative") << Read::I8 << quint64(-2) << QByteArray("fe");
    QTest::newRow("u16") << Read::U16 << quint64(0xBEEF) << QByteArray("efbe");
    QTest::newRow("u32") << Read::U32 << quint64(0xDEADBEEF) << QByteArray("efbeadde");
    QTest::newRow("u64") << Read::U64 << quint64(0x0123456789ABCDEF) << QByteArray("efcdab8967452301");
    QTest::newRow("varint 0") << Read::Varint << quint64(0) << QByteArray("00");
    QTest::newRow("varint 127, one byte") << Read::Varint << quint64(127) << QByteArray("7f");
    // Seven bits a byte, the lowest first, the high bit set while more follow: 128 has seven zero
    // bits, giving `80`, then `01`. Likewise 300 is 2 * 128 + 44, and 44 with the high bit is
    // `ac`, then `02`.
    QTest::newRow("varint 128, two bytes") << Read::Varint << quint64(128) << QByteArray("8001");
    QTest::newRow("varint 300") << Read::Varint << quint64(300) << QByteArray("ac02");
    // Nine bytes carry bits 0 to 62, so bit 63 is the lowest bit of the tenth.
    QTest::newRow("varint 2^63") << Read::Varint << (quint64(1) << 63) << QByteArray("80808080808080808001");
    QTest::newRow("varint of 64 bits, ten bytes")
        << Read::Varint << std::numeric_limits<quint64>::max() << QByteArray("ffffffffffffffffff01");
}

// Each form's bytes, appended to what the array holds; read back whole, and from every shorter start of
// them not at all, though the bytes after the view are there to be read wrongly.
void TestBytes::roundTrip() {
    QFETCH(Read, form);
    QFETCH(quint64, value);
    QFETCH(QByteArray, hex);
    const QByteArray bytes = QByteArray::fromHex(hex);

    // The byte already there must survive, which shows that the writer appends.
    QByteArray out("x");
    ByteWriter w(out);
    put(w, form, value);
    QCOMPARE(out, "x" + bytes);

    ByteReader r(bytes);
    QCOMPARE(get(r, form), value);
    QVERIFY(r.ok());
    QCOMPARE(r.pos(), bytes.size());
    QCOMPARE(r.remaining(), 0);

    // Every byte of a varint but the last has its high bit set, so each cut leaves the number
    // unfinished. The `ac` of 300 must give 0, not the 44 read so far.
    for (qsizetype n = 0; n < bytes.size(); ++n) {
        ByteReader cut(QByteArrayView(bytes).first(n));
        QCOMPARE(get(cut, form), quint64(0));
        QVERIFY(!cut.ok());
        // Bytes looked at by a read that fails are not counted as taken.
        QCOMPARE(cut.pos(), 0);
    }
}

void TestBytes::failureIsStickyAndInBounds_data() {
    constexpr qsizetype kLargest = std::numeric_limits<qsizetype>::max();
    QTest::addColumn<QByteArray>("hex");
    QTest::addColumn<Read>("read");
    // Counts for Bytes and Skip alone; `get` ignores it for the other forms.
    QTest::addColumn<qsizetype>("n");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<quint64>("value");
    QTest::addColumn<qsizetype>("pos");
    QTest::newRow("u8 of nothing") << QByteArray("") << Read::U8 << qsizetype(0) << false << quint64(0)
                                   << qsizetype(0);
    QTest::newRow("u16 of one byte") << QByteArray("01") << Read::U16 << qsizetype(0) << false << quint64(0)
                                     << qsizetype(0);
    QTest::newRow("u32 of three bytes")
        << QByteArray("010203") << Read::U32 << qsizetype(0) << false << quint64(0) << qsizetype(0);
    QTest::newRow("u64 of seven bytes")
        << QByteArray("01020304050607") << Read::U64 << qsizetype(0) << false << quint64(0) << qsizetype(0);
    QTest::newRow("varint of nothing")
        << QByteArray("") << Read::Varint << qsizetype(0) << false << quint64(0) << qsizetype(0);
    QTest::newRow("varint ending in the middle")
        << QByteArray("ff80") << Read::Varint << qsizetype(0) << false << quint64(0) << qsizetype(0);
    // After nine bytes only bit 63 is left, so the tenth may be at most `01`; its `02` would be
    // bit 64.
    QTest::newRow("varint of 65 bits") << QByteArray("ffffffffffffffffff02") << Read::Varint << qsizetype(0)
                                       << false << quint64(0) << qsizetype(0);
    // The bits add up to 0, the same number a failure gives, so `ok` and `pos` are what show that
    // the length was refused.
    QTest::newRow("varint of eleven bytes") << QByteArray("8080808080808080808000") << Read::Varint
                                            << qsizetype(0) << false << quint64(0) << qsizetype(0);
    // Replays were always read so, though they are written in the fewest bytes.
    QTest::newRow("varint longer than it needs")
        << QByteArray("8000") << Read::Varint << qsizetype(0) << true << quint64(0) << qsizetype(2);
    QTest::newRow("bytes, all there are")
        << QByteArray("01020304") << Read::Bytes << qsizetype(4) << true << quint64(4) << qsizetype(4);
    QTest::newRow("bytes, one more than there are")
        << QByteArray("01020304") << Read::Bytes << qsizetype(5) << false << quint64(0) << qsizetype(0);
    // A check for too large a count alone would let -1 pass, as it is less than the four bytes
    // left.
    QTest::newRow("bytes, a negative count")
        << QByteArray("01020304") << Read::Bytes << qsizetype(-1) << false << quint64(0) << qsizetype(0);
    QTest::newRow("bytes, the largest count")
        << QByteArray("01020304") << Read::Bytes << kLargest << false << quint64(0) << qsizetype(0);
    // Asking for nothing at the very end is no failure.
    QTest::newRow("bytes, none of nothing")
        << QByteArray("") << Read::Bytes << qsizetype(0) << true << quint64(0) << qsizetype(0);
    QTest::newRow("skip, all there are")
        << QByteArray("01020304") << Read::Skip << qsizetype(4) << true << quint64(0) << qsizetype(4);
    QTest::newRow("skip, one more than there are")
        << QByteArray("01020304") << Read::Skip << qsizetype(5) << false << quint64(0) << qsizetype(0);
    QTest::newRow("skip, a negative count")
        << QByteArray("01020304") << Read::Skip << qsizetype(-1) << false << quint64(0) << qsizetype(0);
    QTest::newRow("a format's own check")
        << QByteArray("0102") << Read::Fail << qsizetype(0) << false << quint64(0) << qsizetype(0);
}

// The view lies between two guard bytes: a read that strayed outside it would take them. After a read that
// fails, the bytes still in the view are read no more.
void TestBytes::failureIsStickyAndInBounds() {
    QFETCH(QByteArray, hex);
    QFETCH(Read, read);
    QFETCH(qsizetype, n);
    QFETCH(bool, ok);
    QFETCH(quint64, value);
    QFETCH(qsizetype, pos);
    const QByteArray bytes = QByteArray::fromHex(hex);
    // `7F` has its high bit clear, so a varint cut short, such as `ff80`, would end on the guard
    // and give a number other than 0.
    const QByteArray guarded = "\x7F" + bytes + "\x7F";
    ByteReader r(QByteArrayView(guarded).sliced(1, bytes.size()));

    QCOMPARE(get(r, read, n), value);
    QCOMPARE(r.ok(), ok);
    QCOMPARE(r.pos(), pos);
    // A failed reader reports nothing left, even with four bytes in view, so a loop that runs
    // while bytes remain comes to its end.
    QCOMPARE(r.remaining(), ok ? bytes.size() - pos : 0);
    if (ok) return;
    // Where the first read asked for five bytes of `01020304`, a reader that forgot its failure
    // would give 1 here.
    QCOMPARE(r.u8(), std::uint8_t(0));
    // A fresh reader grants a read of no bytes; here it must not clear the failure, as the next
    // check shows.
    QVERIFY(r.bytes(0).isEmpty());
    QVERIFY(!r.ok());
    QCOMPARE(r.pos(), 0);
}

// A value v from 0 up is coded as 2v, a negative one as -2v - 1, so numbers near zero of either
// sign stay small: -2 gives 3.
void TestBytes::zigzag_data() {
    QTest::addColumn<qint64>("value");
    QTest::addColumn<quint64>("coded");
    QTest::newRow("0") << qint64(0) << quint64(0);
    QTest::newRow("-1") << qint64(-1) << quint64(1);
    QTest::newRow("1") << qint64(1) << quint64(2);
    QTest::newRow("-2") << qint64(-2) << quint64(3);
    // The two ends of the range fill the last two codes: 2^63 - 1 gives 2^64 - 2, and -2^63 gives
    // 2^64 - 1. Doubling either as a signed number would overflow.
    QTest::newRow("largest") << std::numeric_limits<qint64>::max() << std::numeric_limits<quint64>::max() - 1;
    QTest::newRow("smallest") << std::numeric_limits<qint64>::min() << std::numeric_limits<quint64>::max();
}

void TestBytes::zigzag() {
    QFETCH(qint64, value);
    QFETCH(quint64, coded);
    QCOMPARE(platform::zigzag(value), coded);
    QCOMPARE(platform::unzigzag(coded), value);
}

QTEST_APPLESS_MAIN(TestBytes)
#include "tst_bytes.moc"
