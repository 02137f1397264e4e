#include "central/amplifier_codes_dialog.h"

#include <algorithm>

#include "central/code_rows.h"
#include "display/pages.h"
#include "link/com_link.h"
#include "protocol/central_records.h"
#include "protocol/frames.h"
#include "res/dialogs/amplifier_codes_dialog.h"

namespace ids = res::amplifier_codes_dialog;

namespace {

constexpr int kAppIcon = 172;
constexpr const char* kWarningTitle = "警告！";
constexpr const char* kEraseRowQuestion = "是否删除数据？";
constexpr const char* kEraseAllQuestion = "是否全部删除？";
constexpr const char* kWriteAllQuestion = "是否全部写入？";

BYTE RowGroup(int row) { return static_cast<BYTE>(kAmpGroupBase + row); }

void SendCodeTable(const BYTE* codes) {
    SendShared(g_CodeTableFrame, kRecord64Size,
               [codes] { FillCodeTableWrite(g_CodeTableFrame, g_CommandFrame[3], codes); });
}

}  // namespace

Dialog7::Dialog7() : Dialog(res::kAmplifierCodesDialogTemplate) {
    RegisterPage(ids::kDialogId, this);
    for (int row = 1; row <= kAmpRows; ++row) {
        OnClicked(ids::kLearn[row - 1], [this, row] { OnBnClickedLearnCode(row); });
        OnClicked(ids::kWrite[row - 1], [this, row] { OnBnClickedWriteCode(row); });
        OnClicked(ids::kErase[row - 1], [this, row] { OnBnClickedEraseCode(row); });
    }
    OnClicked(ids::kWriteAll, [this] { OnBnClickedWriteAllCodes(); });
    OnClicked(ids::kEraseAll, [this] { OnBnClickedEraseAllCodes(); });
}

// The boxes and the whole-table write wait for the table of this opening
// (CCenterControl::ShowAmpIrCode enables them).
bool Dialog7::OnInitDialog() {
    SetIcon(kAppIcon);
    for (const auto& boxes : ids::kRowBox)
        for (int id : boxes) {
            Item(id).LimitText(2);
            Item(id).Enable(false);
        }
    Item(ids::kWriteAll).Enable(false);
    return true;
}

bool Dialog7::PreTranslateMessage(const platform::Msg& msg) {
    return msg.type == platform::Msg::KeyDown && msg.key == platform::VK_RETURN;
}

void Dialog7::OnBnClickedLearnCode(int row) { SendLearnRequest(RowGroup(row), CODE_ROW_IR); }

void Dialog7::OnBnClickedWriteCode(int row) {
    BYTE code[kIrCodeLength] = {};
    int count = 0;
    if (!ReadCodeRow(*this, ids::kRowBox[row - 1], kIrCodeLength, code, &count)) return;
    SendCodeWrite(RowGroup(row), CODE_ROW_IR, code, count);
}

void Dialog7::OnBnClickedEraseCode(int row) {
    if (!ConfirmCodeChange(kEraseRowQuestion, kWarningTitle)) return;
    SendCodeErase(RowGroup(row), CODE_ROW_IR);
}

// Every box is read; an empty one gives 00. A box that is not a byte is
// refused, and then nothing goes out.
void Dialog7::OnBnClickedWriteAllCodes() {
    if (!ConfirmCodeChange(kWriteAllQuestion, kWarningTitle)) return;
    BYTE codes[code_table::kCodeBytes];
    bool good = true;
    for (int row = 0; row < kAmpRows; ++row) {
        BYTE* code = codes + kIrCodeLength * row;
        const int* boxes = ids::kRowBox[row];
        for (int c = 0; c < kIrCodeLength; ++c) good = ReadCodeBox(*this, boxes[c], &code[c]) && good;
    }
    if (good) SendCodeTable(codes);
}

void Dialog7::OnBnClickedEraseAllCodes() {
    if (!ConfirmCodeChange(kEraseAllQuestion, kWarningTitle)) return;
    BYTE codes[code_table::kCodeBytes];
    std::fill(std::begin(codes), std::end(codes), BYTE{0xFF});
    SendCodeTable(codes);
}
