#include "central/amplifier_codes_dialog.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "central/code_rows.h"
#include "display/pages.h"
#include "link/com_link.h"
#include "link/frame_buffers.h"
#include "link/link_state.h"
#include "platform/message_box.h"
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
constexpr const char* kBadBoxesEnd = "不是两位十六进制数，未写入任何数据！";
constexpr const char* kNoTableText = "未能读到功放多码表，请关闭本窗口后重新打开！";

// The table request goes out as the dialog opens; an answer that has not
// come by then will not come.
constexpr int kTableWatchdogTimer = 1;
constexpr unsigned kTableWatchdogMs = 3000;

const char* const kRowNames[kAmpRows] = {
    "升调+5", "升调+4", "升调+3", "升调+2", "升调+1", "平调", "降调-1", "降调-2", "降调-3", "降调-4", "降调-5",
};

// A box by its row (1..11) and column (1..4).
using BoxPlace = std::pair<int, int>;

// One message for every box that stopped a write.
void ReportBadBoxes(const std::vector<BoxPlace>& bad) {
    std::string text;
    for (const auto& [row, column] : bad) {
        if (!text.empty()) text += "、";
        text += std::string(kRowNames[row - 1]) + " 第" + std::to_string(column) + "格";
    }
    platform::MessageBox(text + "：" + kBadBoxesEnd, kWarningTitle);
}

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
    SetTimer(kTableWatchdogTimer, kTableWatchdogMs);
    return true;
}

// The table's arrival is what enables the whole-table write.
void Dialog7::OnTimer(int id) {
    if (id != kTableWatchdogTimer) return;
    KillTimer(kTableWatchdogTimer);
    if (!Item(ids::kWriteAll).IsEnabled()) platform::MessageBox(kNoTableText, kWarningTitle);
}

bool Dialog7::PreTranslateMessage(const platform::Msg& msg) {
    return msg.type == platform::Msg::KeyDown && msg.key == platform::VK_RETURN;
}

void Dialog7::OnBnClickedLearnCode(int row) {
    if (LineFreeForPage()) SendLearnRequest(RowGroup(row), CODE_ROW_IR);
}

void Dialog7::OnBnClickedWriteCode(int row) {
    if (!LineFreeForPage()) return;
    BYTE code[kIrCodeLength] = {};
    int count = 0;
    std::vector<int> badColumns;
    ReadCodeRowBoxes(*this, ids::kRowBox[row - 1], kIrCodeLength, code, &count, &badColumns);
    if (!badColumns.empty()) {
        std::vector<BoxPlace> bad;
        for (int column : badColumns) bad.emplace_back(row, column);
        ReportBadBoxes(bad);
        return;
    }
    SendCodeWrite(RowGroup(row), CODE_ROW_IR, code, count);
}

void Dialog7::OnBnClickedEraseCode(int row) {
    if (!LineFreeForPage()) return;
    if (!ConfirmCodeChange(kEraseRowQuestion, kWarningTitle)) return;
    SendCodeErase(RowGroup(row), CODE_ROW_IR);
}

// A row of four empty boxes holds no code and goes out as FF FF FF FF;
// in a row with a code an empty box gives 00. A box that is not a byte is
// refused, and then nothing goes out.
void Dialog7::OnBnClickedWriteAllCodes() {
    if (!LineFreeForPage()) return;
    if (!ConfirmCodeChange(kWriteAllQuestion, kWarningTitle)) return;
    BYTE codes[code_table::kCodeBytes];
    std::vector<BoxPlace> bad;
    for (int row = 1; row <= kAmpRows; ++row) {
        BYTE* code = codes + kIrCodeLength * (row - 1);
        std::string texts[kIrCodeLength];
        bool empty = true;
        for (int c = 0; c < kIrCodeLength; ++c) {
            texts[c] = Item(ids::kRowBox[row - 1][c]).GetText();
            empty = empty && texts[c].empty();
        }
        for (int c = 0; c < kIrCodeLength; ++c) {
            code[c] = empty ? 0xFF : 0x00;
            if (!texts[c].empty() && !BoxTextToByte(texts[c], &code[c])) bad.emplace_back(row, c + 1);
        }
    }
    if (!bad.empty()) {
        ReportBadBoxes(bad);
        return;
    }
    SendCodeTable(codes);
}

void Dialog7::OnBnClickedEraseAllCodes() {
    if (!LineFreeForPage()) return;
    if (!ConfirmCodeChange(kEraseAllQuestion, kWarningTitle)) return;
    BYTE codes[code_table::kCodeBytes];
    std::fill(std::begin(codes), std::end(codes), BYTE{0xFF});
    SendCodeTable(codes);
}
