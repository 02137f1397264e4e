/*
 * Implements StringControl's stateless helpers: an additive checksum stored just after a frame,
 * decimal digits written without a terminator, hex text to bytes and back, and a decimal parser
 * that counts non-digits. No method reads or writes object state, so g_StringControl and any local
 * instance give the same results. The caller owns and sizes every buffer.
 */
#include "protocol/string_control.h"

#include <climits>

StringControl g_StringControl;

namespace {

// Value of a hex digit, or -1.
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

}  // namespace

// Needs n + 1 writable bytes. Example: bytes 0x80 and 0x90 sum to 0x110, and 0x10 is stored. A
// negative n writes nothing.
int StringControl::Checksum(BYTE* frame, int n) const {
    if (n < 0) return n;
    unsigned sum = 0;
    for (int i = 0; i < n; ++i) sum += frame[i];
    frame[n] = static_cast<BYTE>(sum & 0xFF);
    return n;
}

void StringControl::NumberToDigits(char* out, int value) const {
    if (value < 0) return;
    int count = 4;
    if (value < 10)
        count = 1;
    else if (value < 100)
        count = 2;
    else if (value < 1000)
        count = 3;
    // Fills from the last digit back. 12345 gets count 4, so only its low four digits are kept,
    // giving "2345"; 7 gets count 1, giving "7".
    for (int i = count - 1; i >= 0; --i) {
        out[i] = static_cast<char>('0' + value % 10);
        value /= 10;
    }
}

std::string StringControl::NumberToDigits(int value) const {
    char digits[4];
    if (value < 0) return {};
    NumberToDigits(digits, value);
    // The count is worked out again here because the digit array has no terminator to measure.
    int count = value < 10 ? 1 : value < 100 ? 2 : value < 1000 ? 3 : 4;
    return std::string(digits, count);
}

void StringControl::BytesToHex(int count, char* out, const BYTE* in) const {
    static const char kDigits[] = "0123456789ABCDEF";
    for (int i = 0; i < count; ++i) {
        out[3 * i] = kDigits[in[i] >> 4];
        out[3 * i + 1] = kDigits[in[i] & 0x0F];
    }
}

bool StringControl::HexTextToBytes(BYTE* out, const std::string& text) const {
    // Capacity is the number of whole pairs: "ABC" gives 1, so the odd C is never read.
    return HexTextToBytes(out, static_cast<int>(text.size() / 2), text);
}

bool StringControl::HexTextToBytes(BYTE* out, int capacity, const std::string& text) const {
    int written = 0;
    for (std::size_t i = 0; i + 1 < text.size() && written < capacity; i += 2, ++written) {
        int high = HexValue(text[i]);
        int low = HexValue(text[i + 1]);
        if (high < 0 || low < 0) {
            out[written] = 0;
            return false;
        }
        out[written] = static_cast<BYTE>(16 * high + low);
    }
    return true;
}

int StringControl::DecimalTextToInt(const std::string& text, int* bad) const {
    int value = 0;
    int nonDigits = 0;
    for (char c : text) {
        // A UTF-8 character counts once: its continuation bytes are skipped.
        if ((static_cast<unsigned char>(c) & 0xC0) == 0x80) continue;
        if (c < '0' || c > '9') {
            ++nonDigits;
            continue;
        }
        int digit = c - '0';
        // The clamp is tested before multiplying, so the int never overflows. Once the value is
        // INT_MAX, each later digit keeps it there.
        if (value > (INT_MAX - digit) / 10)
            value = INT_MAX;
        else
            value = value * 10 + digit;
    }
    if (bad) *bad = nonDigits;
    return nonDigits > 0 ? -1 : value;
}

// Only positive odd values change: 7 gives 6, while -3 and 0 stay as they are.
int StringControl::RoundDownToEven(int v) const { return (v > 0 && v % 2 != 0) ? v - 1 : v; }
