/*
 * Unit tests pin down the byte and text helpers of StringControl: the checksum byte, four-digit
 * decimal text, hex output into a template with separators, hex and decimal parsing with their
 * failure results, and rounding down to even. Each test uses its own StringControl, so no state
 * passes between cases. Buffers are prefilled with sentinel bytes (0xEE, '#', '.') so that any
 * write outside the expected span shows up as a mismatch. A MessageBoxRecorder is live while
 * parsing, and its count must stay at zero.
 */
#include "protocol/string_control.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <type_traits>
#include <vector>

#include "tests/support/message_box_recorder.h"

namespace {

using Bytes = std::vector<BYTE>;

// With a virtual destructor, a subclass object can be deleted through a StringControl pointer
// without undefined behaviour.
static_assert(std::has_virtual_destructor_v<StringControl>);

// The sum of the first seven bytes is 0xFA + 0x08 + 0xC9 = 459, which is 0xCB mod 256. It replaces
// the 0x55 at index 7, and the call returns the length it was given.
TEST(ChecksumTest, IdentifyCommandGetsCB) {
    BYTE frame[8] = {0xFA, 0x08, 0xC9, 0x00, 0x00, 0x00, 0x00, 0x55};
    StringControl sc;
    EXPECT_EQ(sc.Checksum(frame, 7), 7);
    EXPECT_EQ(Bytes(frame, frame + 8), (Bytes{0xFA, 0x08, 0xC9, 0x00, 0x00, 0x00, 0x00, 0xCB}));
}

// With length zero the sum is empty, so 0 is written at index 0 and the byte after it is left
// alone.
TEST(ChecksumTest, ZeroLengthStoresZero) {
    BYTE frame[2] = {0x55, 0x66};
    EXPECT_EQ(StringControl().Checksum(frame, 0), 0);
    EXPECT_EQ(Bytes(frame, frame + 2), (Bytes{0x00, 0x66}));
}

// 0xFF + 0xFF + 0x03 = 513, which is 1 mod 256, so the sum keeps only its low byte.
TEST(ChecksumTest, SumWrapsModulo256) {
    BYTE frame[4] = {0xFF, 0xFF, 0x03, 0x00};
    StringControl().Checksum(frame, 3);
    EXPECT_EQ(frame[3], 0x01);
}

// 523 ones sum to 523, which is 0x0B mod 256. Only the byte at the given length is written; the
// three trailer bytes must keep their values.
TEST(ChecksumTest, MemoryBlockSumAt523LeavesTrailer) {
    BYTE record[527];
    for (int i = 0; i < 523; ++i) record[i] = 0x01;
    record[523] = 0x00;
    record[524] = 0x11;
    record[525] = 0x22;
    record[526] = 0x33;
    EXPECT_EQ(StringControl().Checksum(record, 523), 523);
    EXPECT_EQ(record[523], 0x0B);  // 523 mod 256
    EXPECT_EQ(record[524], 0x11);
    EXPECT_EQ(record[525], 0x22);
    EXPECT_EQ(record[526], 0x33);
}

TEST(NumberToDigitsTest, DigitsWithoutTerminator) {
    struct Case {
        int value;
        const char* text;
    };
    // Only the last four digits are kept, zero-padded once the value passes 9999 (12345 gives
    // "2345", 10005 gives "0005"). Negative values give no text.
    const Case cases[] = {{0, "0"},       {9, "9"},       {10, "10"},     {99, "99"},
                          {100, "100"},   {999, "999"},   {1000, "1000"}, {9999, "9999"},
                          {12345, "2345"}, {10005, "0005"}, {-1, ""},      {INT_MIN, ""}};
    StringControl sc;
    for (const Case& c : cases) {
        char out[8];
        // The '#' fill shows that the buffer form writes only the digits, with no terminator and
        // nothing after them.
        std::fill(out, out + 8, '#');
        sc.NumberToDigits(out, c.value);
        std::string expected = std::string(c.text) + std::string(8 - std::string(c.text).size(), '#');
        EXPECT_EQ(std::string(out, 8), expected) << "value " << c.value;
        // The string-returning overload must give the same text as the buffer form.
        EXPECT_EQ(sc.NumberToDigits(c.value), c.text) << "value " << c.value;
    }
}

// Each byte becomes two upper-case digits, and every third output character is skipped, so the '-'
// separators and the trailing '|' survive.
TEST(BytesToHexTest, UpperCasePairsKeepSeparators) {
    const BYTE in[] = {0x0A, 0xFF, 0x00, 0x5C};
    char out[] = "..-..-..-..|";
    StringControl().BytesToHex(4, out, in);
    EXPECT_STREQ(out, "0A-FF-00-5C|");
}

// Zero and negative counts must leave the whole buffer unchanged.
TEST(BytesToHexTest, NonPositiveCountWritesNothing) {
    const BYTE in[] = {0x12};
    char out[] = "....";
    StringControl().BytesToHex(0, out, in);
    StringControl().BytesToHex(-2, out, in);
    EXPECT_STREQ(out, "....");
}

struct HexCase {
    const char* text;
    Bytes expected;  // the first bytes of the output; the rest stays 0xEE
    // Nonzero marks the inputs that are rejected, so the call must return false for them.
    int boxes;
};

TEST(HexTextToBytesTest, ConvertsPairsAndStopsAtBadCharacter) {
    // Pairs are converted left to right. An odd trailing character is ignored ("ABC" gives only
    // 0xAB). At the first bad character the current pair's byte is left as 0x00, the call returns
    // false, and later pairs such as "33" are not read.
    const HexCase cases[] = {
        {"1a2B", {0x1A, 0x2B}, 0},
        {"09afAF", {0x09, 0xAF, 0xAF}, 0},
        {"ABC", {0xAB}, 0},
        {"", {}, 0},
        {"A", {}, 0},
        {"1G", {0x00}, 1},
        {"G1", {0x00}, 1},
        {"AB1G33", {0xAB, 0x00}, 1},
        // neighbours of the digit and letter ranges
        {"/0", {0x00}, 1},
        {":0", {0x00}, 1},
        {"@0", {0x00}, 1},
        {"0g", {0x00}, 1},
        {"`0", {0x00}, 1},
        {"1 ", {0x00}, 1},
    };
    StringControl sc;
    for (const HexCase& c : cases) {
        testsupport::MessageBoxRecorder boxes;
        Bytes out(8, 0xEE);
        EXPECT_EQ(sc.HexTextToBytes(out.data(), c.text), c.boxes == 0) << "text \"" << c.text << "\"";
        Bytes expected = c.expected;
        expected.resize(8, 0xEE);
        EXPECT_EQ(out, expected) << "text \"" << c.text << "\"";
        // Failure is reported only through the return value, so no window may appear even for bad
        // input.
        EXPECT_EQ(boxes.Count(), 0u) << "the byte layer shows no window";
    }
}

// The count caps how many pairs are converted, whatever length the text has.
TEST(HexTextToBytesTest, BoundedFormNeverWritesPastCapacity) {
    StringControl sc;
    Bytes out(4, 0xEE);
    sc.HexTextToBytes(out.data(), 2, "112233");
    EXPECT_EQ(out, (Bytes{0x11, 0x22, 0xEE, 0xEE}));

    out.assign(4, 0xEE);
    sc.HexTextToBytes(out.data(), 0, "11");
    EXPECT_EQ(out, (Bytes{0xEE, 0xEE, 0xEE, 0xEE}));

    // The pair past the capacity is not read, so it is no error.
    out.assign(4, 0xEE);
    EXPECT_TRUE(sc.HexTextToBytes(out.data(), 1, "11GG"));
    EXPECT_EQ(out, (Bytes{0x11, 0xEE, 0xEE, 0xEE}));

    out.assign(4, 0xEE);
    // The bad pair lies within the capacity, so it fails and leaves 0x00, and the "22" after it is
    // not reached.
    EXPECT_FALSE(sc.HexTextToBytes(out.data(), 2, "1G22"));
    EXPECT_EQ(out, (Bytes{0x00, 0xEE, 0xEE, 0xEE}));
}

TEST(DecimalTextToIntTest, Digits) {
    StringControl sc;
    EXPECT_EQ(sc.DecimalTextToInt("123"), 123);
    EXPECT_EQ(sc.DecimalTextToInt("0042"), 42);
    EXPECT_EQ(sc.DecimalTextToInt("0"), 0);
    EXPECT_EQ(sc.DecimalTextToInt(""), 0);
    // Leading zeros are accepted, and an empty string reads as 0.
    EXPECT_EQ(sc.DecimalTextToInt("2147483647"), INT_MAX);
}

// Any value above INT_MAX, even with twenty digits, is clamped to INT_MAX instead of wrapping.
TEST(DecimalTextToIntTest, LongDigitStringsSaturate) {
    StringControl sc;
    EXPECT_EQ(sc.DecimalTextToInt("2147483648"), INT_MAX);
    EXPECT_EQ(sc.DecimalTextToInt("99999999999999999999"), INT_MAX);
}

TEST(DecimalTextToIntTest, EachBadCharacterCountsAndTheResultIsOutOfRange) {
    StringControl sc;
    struct Case {
        const char* text;
        int bad;
    };
    // Each non-digit character counts once: '-' and spaces count, and each full-width digit counts
    // once per character, not once per byte. Any bad character makes the result -1.
    const Case cases[] = {{"12a3", 1}, {"-5", 1}, {"1 2 3", 2}, {"a-b", 3}, {"５", 1}, {"１２", 2}, {"42", 0}};
    for (const Case& c : cases) {
        testsupport::MessageBoxRecorder boxes;
        // Starting at -7 proves the counter is overwritten, including being set to 0 for the clean
        // "42".
        int bad = -7;
        EXPECT_EQ(sc.DecimalTextToInt(c.text, &bad), c.bad ? -1 : 42) << c.text;
        EXPECT_EQ(bad, c.bad) << c.text;
        EXPECT_EQ(boxes.Count(), 0u) << "the byte layer shows no window";
    }
}

TEST(RoundDownToEvenTest, OnlyPositiveOddValuesDrop) {
    // Only positive odd values drop by one (99 to 98, INT_MAX to INT_MAX - 1). Zero, even values
    // and negative odd values such as -3 are returned unchanged.
    const int cases[][2] = {{99, 98}, {100, 100}, {0, 0}, {-3, -3}, {1, 0}, {-4, -4}, {INT_MAX, INT_MAX - 1}};
    for (const auto& c : cases) EXPECT_EQ(StringControl().RoundDownToEven(c[0]), c[1]) << c[0];
}

}  // namespace
