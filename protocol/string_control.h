// The checksum and the text conversions pages use to build frames and fill
// controls. No state: make one on the stack where needed, any thread.
#pragma once
#include <string>

#include "platform/types.h"

using BYTE = platform::Byte;

class StringControl {
public:
    virtual ~StringControl() = default;

    // Stores the sum of bytes 0..n-1 (modulo 256) at byte n and returns n.
    // Callers pass the frame length - 1 (523 for a memory block record).
    int Checksum(BYTE* frame, int n) const;

    // Writes the decimal digits of value, most significant first, without a
    // terminator: one to four characters. Negative writes nothing; 10000 or
    // more writes the last four digits.
    void NumberToDigits(char* out, int value) const;
    // The same digits as a string, for filling lists.
    std::string NumberToDigits(int value) const;

    // Two upper-case hex digits per input byte at out[3i], out[3i+1]; the
    // third character of each group is left as the caller put it.
    void BytesToHex(int count, char* out, const BYTE* in) const;

    // Two hex digits per byte, written from out[0]. A bad character sets
    // that pair's byte to 0, stops and gives false; an odd last character is
    // ignored. out needs text.size() / 2 bytes. The caller tells the user.
    bool HexTextToBytes(BYTE* out, const std::string& text) const;
    // The same, writing at most capacity bytes; pairs beyond it are not read.
    bool HexTextToBytes(BYTE* out, int capacity, const std::string& text) const;

    // Decimal value of the text. Every non-digit character (UTF-8) is counted
    // in *bad when given, and the text is read on; such text gives -1 so
    // callers' range checks reject it. Digits beyond the int range saturate
    // at INT_MAX.
    int DecimalTextToInt(const std::string& text, int* bad = nullptr) const;

    // v - 1 for positive odd v, else v: levels are sent even.
    int RoundDownToEven(int v) const;
};

extern StringControl g_StringControl;
