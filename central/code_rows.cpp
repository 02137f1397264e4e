/*
 * Turns rows of hexadecimal dialog boxes into code bytes and sends the code-write, code-erase and
 * learn frames built from them. ReadCodeRow reads through ReadCodeRowBoxes, which converts each
 * box with BoxTextToByte. The Send functions fill a shared frame buffer inside SendShared; the two
 * code frames also take the byte at index 3 of the command buffer.
 */
#include "central/code_rows.h"

#include <cctype>
#include <string>

#include "link/com_link.h"
#include "link/frame_buffers.h"
#include "platform/message_box.h"
#include "protocol/central_records.h"
#include "protocol/frames.h"
#include "protocol/string_control.h"

namespace {

constexpr const char* kBadBoxText = "ERROR!";

bool IsByteText(const std::string& text) {
    // The length must be exactly 2, so "A" or "0A0" fail; the unsigned char cast keeps isxdigit
    // defined for bytes above 127.
    return text.size() == 2 && std::isxdigit(static_cast<unsigned char>(text[0])) &&
           std::isxdigit(static_cast<unsigned char>(text[1]));
}

}  // namespace

// A box's text that is not a byte is refused: sending 00 in its place
// would store a code nobody typed.
bool BoxTextToByte(const std::string& text, platform::Byte* value) {
    if (!IsByteText(text)) return false;
    g_StringControl.HexTextToBytes(value, 1, text);
    return true;
}

void ReadCodeRowBoxes(platform::Dialog& dlg, const int* boxes, int inUse, platform::Byte* code, int* count,
                      std::vector<int>* bad) {
    int n = 0;
    for (; n < inUse; ++n) {
        const std::string text = dlg.Item(boxes[n]).GetText();
        // Reading stops at the first empty box, so boxes after a gap are never read: with boxes 1
        // to 3 filled, 4 empty and 5 filled, count is 3.
        if (text.empty()) break;
        // A bad box still counts toward *count, and its code byte is left unwritten.
        if (!BoxTextToByte(text, &code[n])) bad->push_back(n + 1);
    }
    *count = n;
}

bool ReadCodeRow(platform::Dialog& dlg, const int* boxes, int inUse, platform::Byte* code, int* count) {
    std::vector<int> bad;
    ReadCodeRowBoxes(dlg, boxes, inUse, code, count, &bad);
    // One modal message per bad box, all shown before the false result returns.
    for (std::size_t i = 0; i < bad.size(); ++i) platform::MessageBox(kBadBoxText);
    return bad.empty();
}

bool ConfirmCodeChange(std::string_view text, std::string_view title) {
    return platform::MessageBox(text, title, platform::MB_OKCANCEL) == platform::IDOK;
}

void SendCodeWrite(platform::Byte group, platform::Byte row, const platform::Byte* code, int count) {
    // The model byte comes from g_CommandFrame[3], so the command buffer must already carry it
    // when a code is written or erased.
    SendShared(g_CodeFrame, kRecord20Size,
               [&] { FillCodeWrite(g_CodeFrame, g_CommandFrame[3], group, row, code, count); });
}

void SendCodeErase(platform::Byte group, platform::Byte row) {
    SendShared(g_CodeFrame, kRecord20Size, [&] { FillCodeErase(g_CodeFrame, g_CommandFrame[3], group, row); });
}

void SendLearnRequest(platform::Byte group, platform::Byte mode) {
    SendShared(g_CommandFrame, kCommandFrameSize, [&] { FillLearnRequest(g_CommandFrame, group, mode); });
}
