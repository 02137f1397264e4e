#include "central/code_rows.h"

#include <cctype>
#include <string>

#include "link/com_link.h"
#include "platform/message_box.h"
#include "protocol/central_records.h"
#include "protocol/frames.h"
#include "protocol/string_control.h"

namespace {

constexpr const char* kBadBoxText = "ERROR!";

bool IsByteText(const std::string& text) {
    return text.size() == 2 && std::isxdigit(static_cast<unsigned char>(text[0])) &&
           std::isxdigit(static_cast<unsigned char>(text[1]));
}

// A box's text that is not a byte is refused: sending 00 in its place
// would store a code nobody typed.
bool BoxByte(const std::string& text, platform::Byte* value) {
    if (!IsByteText(text)) {
        platform::MessageBox(kBadBoxText);
        return false;
    }
    g_StringControl.HexTextToBytes(value, 1, text);
    return true;
}

}  // namespace

bool ReadCodeRow(platform::Dialog& dlg, const int* boxes, int inUse, platform::Byte* code, int* count) {
    bool good = true;
    int n = 0;
    for (; n < inUse; ++n) {
        const std::string text = dlg.Item(boxes[n]).GetText();
        if (text.empty()) break;
        good = BoxByte(text, &code[n]) && good;
    }
    *count = n;
    return good;
}

bool ReadCodeBox(platform::Dialog& dlg, int box, platform::Byte* value) {
    const std::string text = dlg.Item(box).GetText();
    *value = 0x00;
    return text.empty() || BoxByte(text, value);
}

bool ConfirmCodeChange(std::string_view text, std::string_view title) {
    return platform::MessageBox(text, title, platform::MB_OKCANCEL) == platform::IDOK;
}

void SendCodeWrite(platform::Byte group, platform::Byte row, const platform::Byte* code, int count) {
    SendShared(g_CodeFrame, kRecord20Size,
               [&] { FillCodeWrite(g_CodeFrame, g_CommandFrame[3], group, row, code, count); });
}

void SendCodeErase(platform::Byte group, platform::Byte row) {
    SendShared(g_CodeFrame, kRecord20Size, [&] { FillCodeErase(g_CodeFrame, g_CommandFrame[3], group, row); });
}

void SendLearnRequest(platform::Byte group, platform::Byte mode) {
    SendShared(g_CommandFrame, kCommandFrameSize, [&] { FillLearnRequest(g_CommandFrame, group, mode); });
}
