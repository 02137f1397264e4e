/*
 * The central-control page: it fills its lists and code rows at start, shows what the reply parser
 * hands it, and turns the user's choices into writes and requests. Handlers are bound from the
 * tables below, so each radio, learn button and code row shares one method. Setting radios and the
 * infrared frequency write single bytes of the parameter record; when a write is refused, they are
 * set back from the last record held in g_ParameterRecord. Learn, write and erase act on
 * g_CurrentCodeGroup, which a code-group choice sets as its request frame is filled. The two
 * settings buttons queue a pending read and then open their modal dialog.
 */
#include "central/central_page.h"

#include <mutex>
#include <string>

#include "central/amplifier_codes_dialog.h"
#include "central/code_rows.h"
#include "display/center_control.h"
#include "display/light_function.h"
#include "display/pages.h"
#include "link/awaited_replies.h"
#include "link/com_link.h"
#include "link/device_commands.h"
#include "link/frame_buffers.h"
#include "link/link_state.h"
#include "link/pending_reads.h"
#include "link/receive_pass.h"
#include "platform/message_box.h"
#include "platform/thread.h"
#include "protocol/central_records.h"
#include "protocol/commands.h"
#include "protocol/effect_step.h"
#include "protocol/requests.h"
#include "protocol/frames.h"
#include "protocol/string_control.h"
#include "res/dialogs/central_page.h"
#include "res/dialogs/cheer_boo_dialog.h"

namespace ids = res::central_page;

namespace {

// The frequencies run 1 to 16; the list holds them in order, so list index i stands for frequency
// i + 1.
constexpr int kIrFrequencyMin = 1;
constexpr int kIrFrequencyMax = 16;
// Bytes of the parameter record that this page shows and writes.
constexpr int kCodeGroupByte = 4;
constexpr int kServiceCallByte = 6;
constexpr int kIrFrequencyByte = 8;
constexpr int kLightUplinkByte = 9;
constexpr int kAcUplinkByte = 10;
constexpr int kPitchModeByte = 11;
// A central-control-only controller's groups are listed as "0" to "209".
constexpr int kNumberedCodeGroups = 210;
constexpr BYTE kCheerMode = 7;
constexpr BYTE kFirstCheerStep = 1;

constexpr const char* kEraseQuestion = "是否确定清除？";
constexpr const char* kEraseTitle = "清除!";
constexpr const char* kOffText = "关闭";

// The constructor's handlers keep references to these entries, so the table must outlive the page.
// Boxes past inUse (of kBoxesPerRow) are disabled at start.
const Dialog4::CodeRow kCodeRows[] = {
    {ids::kWriteIr, ids::kEraseIr, CODE_ROW_IR, ids::kIrBox, kIrCodeLength},
    {ids::kWriteWallPanel1, ids::kEraseWallPanel1, CODE_ROW_WALL_PANEL1, ids::kWallPanel1Box, kWallPanelCodeLength},
    {ids::kWriteUplink, ids::kEraseUplink, CODE_ROW_UPLINK, ids::kUplinkBox, kSerialCodeLength},
    {ids::kWriteDownlink, ids::kEraseDownlink, CODE_ROW_DOWNLINK, ids::kDownlinkBox, kSerialCodeLength},
};

// Radios that share a byte form one group; a refused write rechecks the whole group from the held
// record.
const Dialog4::SettingRadio kSettingRadios[] = {
    {ids::kCallResetOnly, kServiceCallByte, 0},  {ids::kCallResetAndCall, kServiceCallByte, 1},
    {ids::kLightUplinkMask, kLightUplinkByte, 1}, {ids::kLightUplinkOpen, kLightUplinkByte, 0},
    {ids::kAcUplinkMask, kAcUplinkByte, 1},       {ids::kAcUplinkOpen, kAcUplinkByte, 0},
    {ids::kPitchSingleCode, kPitchModeByte, 0},   {ids::kPitchMultiCode, kPitchModeByte, 1},
};

struct LearnButton {
    int id;
    BYTE mode;
};
// Both exit buttons send LEARN_MODE_EXIT, whatever row they sit in.
const LearnButton kLearnButtons[] = {
    {ids::kLearnIr, CODE_ROW_IR},
    {ids::kLearnWallPanel1, CODE_ROW_WALL_PANEL1},
    {ids::kExitLearnIr, LEARN_MODE_EXIT},
    {ids::kExitLearnWallPanel1, LEARN_MODE_EXIT},
};

// Rows 3 to 5 only show what the controller reports.
const int* const kShownOnlyRows[] = {ids::kWallPanel2Box, ids::kWallPanel3Box, ids::kWallPanel4Box};
const int kShownOnlyButtons[] = {
    ids::kLearnWallPanel2, ids::kWriteWallPanel2, ids::kEraseWallPanel2, ids::kExitLearnWallPanel2,
    ids::kLearnWallPanel3, ids::kWriteWallPanel3, ids::kEraseWallPanel3, ids::kExitLearnWallPanel3,
    ids::kLearnWallPanel4, ids::kWriteWallPanel4, ids::kEraseWallPanel4, ids::kExitLearnWallPanel4,
};
// OnInitDialog walks 12 ids of every row, so each box array needs at least 12 entries.
constexpr int kBoxesPerRow = 12;

// Names of groups 111 to 157 and 178 to 195, as the controller's manual
// gives them.
const char* const kFunctionNames[] = {
    "中控41(服务灯闪烁)", "中控42(取消服务灯闪烁)", "中控43(服务灯常亮)", "中控44(取消服务灯常亮)",
    "中控45(电脑音乐+)", "中控46(电脑音乐-)", "中控47(功放音乐+)", "中控48(功放音乐-)", "中控49(麦克风+)",
    "中控50(麦克风-)", "中控51(升调)", "中控52(标准调)", "中控53(降调)", "中控54(混响+)", "中控55(混响中)",
    "中控56(混响-)", "中控57(切歌)", "中控58(重唱)", "中控59(原/伴唱)", "中控60(静音)", "中控61(暂停)",
    "中控62(喝彩)", "中控63(献花)", "中控64(倒彩)", "中控65(口哨)", "中控66(导唱)", "中控67(原唱)",
    "中控68(伴唱)", "中控69(幻影 切屏)", "中控70(标准/业余 音效1)", "中控71(流行/剧场 音效2)",
    "中控72(专业 音效3", "中控73(抒情 音效4)", "中控74(唱将 音效5)", "中控75(搞怪 音效6)",
    "中控76(和声 音效7)", "中控77(整蛊 音效8)", "中控78(摇滚 音效9)", "中控79(电视)", "中控80(频道+)",
    "中控81(频道-)", "中控82(录音)", "中控83(停止录音)", "中控84(录音回放)", "中控85(快进)", "中控86(快退)",
    "中控87(欣赏)",
};
const char* const kDoorLightNames[] = {
    "中控A8(测试1)", "中控A9(测试2)", "中控B0(预留)", "中控B1(门牌灯熄灭)", "中控B2(门牌灯红色常亮)",
    "中控B3(门牌灯红色闪烁)", "中控B4(门牌灯绿色常亮)", "中控B5(门牌灯绿色闪烁)", "中控B6(门牌灯蓝色常亮)",
    "中控B7(门牌灯蓝色闪烁)", "中控B8(门牌灯黄色常亮)", "中控B9(门牌灯黄色闪烁)", "中控C0(门牌灯紫色常亮",
    "中控C1(门牌灯紫色闪烁)", "中控C2(门牌灯青色常亮)", "中控C3(门牌灯青色闪烁)", "中控C4(门牌灯白色常亮)",
    "中控C5(门牌灯白色闪烁)",
};
constexpr int kLampGroups = 111;
constexpr int kFirstDoorLight = 178;

// Below 111, each lamp takes three groups: plain, brightness up and brightness down. Index 31
// gives lamp 10, suffix 1, so "灯光10亮度加"; index 4 gives "灯光01亮度加".
std::string CodeGroupName(int index) {
    if (index < kLampGroups) {
        const int lamp = index / 3;
        std::string name = std::string("灯光") + (lamp < 10 ? "0" : "") + std::to_string(lamp);
        static const char* const kSuffix[] = {"", "亮度加", "亮度减"};
        return name + kSuffix[index % 3];
    }
    // From 158 on, names go on from the function table's numbering (111 is 41), so 158 becomes 88
    // and 169 becomes 99. Past 169, only the last digit is kept: 170 gives "中控A0", 196 gives
    // "中控C6" and 200 gives "中控D0".
    const int number = index - 70;
    const std::string lastDigit = std::to_string(number % 10);
    // 47 names cover 111 to 157, and the 18 door-light names cover 178 to 195.
    if (index < 158) return kFunctionNames[index - kLampGroups];
    if (index < 170) return "中控" + std::to_string(number);
    if (index < kFirstDoorLight) return "中控A" + lastDigit;
    if (index < 196) return kDoorLightNames[index - kFirstDoorLight];
    if (index < 200) return "中控C" + lastDigit;
    return "中控D" + lastDigit;
}

}  // namespace

Dialog4::Dialog4() : Dialog(res::kCentralPageTemplate) {
    RegisterPage(ids::kDialogId, this);
    RegisterFreshPage("central page", *this);
    for (const SettingRadio& radio : kSettingRadios) OnClicked(radio.id, [this, &radio] { OnBnClickedSettingRadio(radio); });
    OnReleasedCapture(ids::kIrFreqSlider, [this] { OnNMReleasedcaptureIrFreqSlider(); });
    OnCustomDraw(ids::kIrFreqSlider, [this] { OnNMCustomdrawIrFreqSlider(); });
    OnSelChange(ids::kIrFreqList, [this] { OnCbnSelchangeIrFreq(); });
    OnSelChange(ids::kCodeGroupList, [this] { OnCbnSelchangeCodeGroup(); });
    // The mode is captured by value; the rows and radios are captured by reference to their table
    // entries.
    for (const LearnButton& b : kLearnButtons) OnClicked(b.id, [this, mode = b.mode] { OnBnClickedLearn(mode); });
    for (const CodeRow& row : kCodeRows) {
        OnClicked(row.write, [this, &row] { OnBnClickedWriteCode(row); });
        OnClicked(row.erase, [this, &row] { OnBnClickedEraseCode(row); });
    }
    OnSelChange(ids::kCheerList, [this] { OnCbnSelchangeCheerBoo(ids::kCheerList); });
    OnSelChange(ids::kBooList, [this] { OnCbnSelchangeCheerBoo(ids::kBooList); });
    OnClicked(ids::kMultiCodeSettings, [this] { OnBnClickedMultiCodeSettings(); });
    OnClicked(ids::kCheerBooSettings, [this] { OnBnClickedCheerBooSettings(); });
}

bool Dialog4::OnInitDialog() {
    FillNamedCodeGroups();

    platform::Control frequencies = Item(ids::kIrFreqList);
    // The labels come from NumberToDigits(i + 1), which keeps list index and frequency one apart,
    // as the slider handlers expect.
    for (int i = 0; i < kIrFrequencyMax; ++i) frequencies.InsertString(i, g_StringControl.NumberToDigits(i + 1));
    Item(ids::kIrFreqSlider).SetRange(kIrFrequencyMin, kIrFrequencyMax);
    Item(ids::kIrFreqSlider).SetTicFreq(1);

    for (const CodeRow& row : kCodeRows)
        for (int c = 0; c < kBoxesPerRow; ++c) {
            if (c < row.inUse)
                Item(row.boxes[c]).LimitText(2);
            else
                Item(row.boxes[c]).Enable(false);
        }
    for (const int* boxes : kShownOnlyRows)
        for (int c = 0; c < kBoxesPerRow; ++c) Item(boxes[c]).Enable(false);
    for (int id : kShownOnlyButtons) Item(id).Enable(false);

    // Index 0 is off and 1 is on in both lists; OnCbnSelchangeCheerBoo sends these indexes as the
    // byte values.
    Item(ids::kCheerList).InsertString(0, kOffText);
    Item(ids::kCheerList).InsertString(1, "打开");
    Item(ids::kCheerList).SetCurSel(0);
    Item(ids::kBooList).InsertString(0, kOffText);
    Item(ids::kBooList).InsertString(1, "打开 ");
    Item(ids::kBooList).SetCurSel(0);
    return true;
}

void Dialog4::ShowParameters(const BYTE* record) {
    // The lambda reads record through the captured pointer, so the bytes are read when the
    // hand-over runs. The code-group byte is used as a list index directly.
    platform::RunOnGuiThread([&] {
        Item(ids::kCodeGroupList).SetCurSel(record[kCodeGroupByte]);
        g_LightFunction.ShowServiceCallMode(record[kServiceCallByte]);
        g_LightFunction.ShowAmpIrFrequency(record[kIrFrequencyByte]);
        g_LightFunction.ShowLightUplinkMask(record[kLightUplinkByte]);
        g_LightFunction.ShowAcUplinkMask(record[kAcUplinkByte]);
        // Any nonzero pitch byte shows as multi-code, as OnBnClickedSettingRadio also does.
        const bool multiCode = record[kPitchModeByte] != 0;
        Item(ids::kPitchSingleCode).SetCheck(multiCode ? 0 : 1);
        Item(ids::kPitchMultiCode).SetCheck(multiCode ? 1 : 0);
    });
}

void Dialog4::ShowCheerBooControls(bool show) {
    platform::RunOnGuiThread([&] {
        for (int id : {ids::kCheerLabel, ids::kBooLabel, ids::kCheerList, ids::kBooList, ids::kCheerBooSettings})
            Item(id).Show(show);
    });
}

void Dialog4::FillNamedCodeGroups() {
    platform::Control groups = Item(ids::kCodeGroupList);
    // The selection goes back to group 0 each time the list is refilled.
    groups.ResetContent();
    for (int i = 0; i < kNamedCodeGroups; ++i) groups.InsertString(i, CodeGroupName(i));
    groups.SetCurSel(0);
}

void Dialog4::ShowNamedCodeGroups() {
    platform::RunOnGuiThread([&] {
        // A list that already holds the named groups is not refilled, so its selection stays.
        if (Item(ids::kCodeGroupList).GetCount() != kNamedCodeGroups) FillNamedCodeGroups();
    });
}

void Dialog4::ShowNumberedCodeGroups() {
    platform::RunOnGuiThread([&] {
        platform::Control groups = Item(ids::kCodeGroupList);
        groups.ResetContent();
        for (int i = 0; i < kNumberedCodeGroups; ++i) groups.AddString(std::to_string(i));
        groups.SetCurSel(0);
    });
}

// Called without a hop to the GUI thread.
int Dialog4::SelectedCodeGroup() { return Item(ids::kCodeGroupList).GetCurSel(); }

// Return is the only key-down that is claimed here, so it never reaches the page.
bool Dialog4::PreTranslateMessage(const platform::Msg& msg) {
    return msg.type == platform::Msg::KeyDown && msg.key == platform::VK_RETURN;
}

// One byte of the last parameter record; false if none ever came (only a
// controller's record sets its length byte).
static bool HeldParameterByte(int index, BYTE* value) {
    // The byte is read under the same lock as the length check, so the two come from the same
    // record. The value is written even when false is returned.
    std::lock_guard lock(FrameLock());
    *value = g_ParameterRecord[index];
    return g_ParameterRecord[1] == kRecord20Size;
}

// A refused write leaves the controller as it was, so the radios go back to
// what it last reported: the parameter record, if one ever came; otherwise
// neither is checked.
void Dialog4::OnBnClickedSettingRadio(const SettingRadio& radio) {
    // WriteParameterByte returning true leaves the clicked radio as it is. Example: Light-uplink
    // mask (byte 9, value 1) is refused while the held byte 9 is 0, so the open radio is checked
    // and the mask radio unchecked.
    if (WriteParameterByte(radio.byte, radio.value)) return;
    BYTE value = 0;
    const bool held = HeldParameterByte(radio.byte, &value);
    // The pitch-key mode is multi-code for any value but 0.
    if (radio.byte == kPitchModeByte) value = value != 0 ? 1 : 0;
    for (const SettingRadio& r : kSettingRadios)
        if (r.byte == radio.byte) Item(r.id).SetCheck(held && value == r.value ? 1 : 0);
}

// A refused frequency goes back to the controller's, as the radios do.
void Dialog4::ShowHeldIrFrequency() {
    BYTE value = 0;
    const bool known =
        HeldParameterByte(kIrFrequencyByte, &value) && value >= kIrFrequencyMin && value <= kIrFrequencyMax;
    // Held byte 5 puts the slider at 5 and the list at index 4. Missing or out-of-range values put
    // the slider at 1 and clear the list.
    Item(ids::kIrFreqSlider).SetPos(known ? value : kIrFrequencyMin);
    Item(ids::kIrFreqList).SetCurSel(known ? value - 1 : -1);
}

void Dialog4::OnNMReleasedcaptureIrFreqSlider() {
    // Only the release writes, so a drag sends one value rather than one per step.
    if (!WriteParameterByte(kIrFrequencyByte, static_cast<BYTE>(Item(ids::kIrFreqSlider).GetPos())))
        ShowHeldIrFrequency();
}

void Dialog4::OnNMCustomdrawIrFreqSlider() {
    // Redraws keep the list in step while the slider moves: position 7 selects index 6.
    Item(ids::kIrFreqList).SetCurSel(Item(ids::kIrFreqSlider).GetPos() - 1);
}

void Dialog4::OnCbnSelchangeIrFreq() {
    const int sel = Item(ids::kIrFreqList).GetCurSel();
    if (sel < 0) return;
    // The slider moves before the write; ShowHeldIrFrequency moves both back on refusal.
    Item(ids::kIrFreqSlider).SetPos(sel + 1);
    if (!WriteParameterByte(kIrFrequencyByte, static_cast<BYTE>(sel + 1))) ShowHeldIrFrequency();
}

// The snapshot is taken before the request goes out, so an answer that
// comes at once is never mistaken for silence.
void Dialog4::OnCbnSelchangeCodeGroup() {
    const int sel = Item(ids::kCodeGroupList).GetCurSel();
    if (sel < 0) return;
    // Refused, the list shows the group still asked for.
    if (!LineFreeForPage()) {
        Item(ids::kCodeGroupList).SetCurSel(g_CurrentCodeGroup.load());
        return;
    }
    // Up to 209 (numbered) still fits a byte.
    const BYTE group = static_cast<BYTE>(sel);
    // A learning for the group before ends: its code is not this group's.
    ForgetAwaitedReply(AwaitedReply::LearnedCode);
    MarkPageQuery();
    SendShared(g_CommandFrame, kCommandFrameSize, [group] {
        FillCodeGroupRequest(g_CommandFrame, group);
        // The group is stored in the same fill as its request, so g_CurrentCodeGroup changes only
        // when that frame is built.
        g_CurrentCodeGroup = group;
    });
    TakePendingForPage(PENDING_NONE);
}

void Dialog4::OnBnClickedLearn(BYTE mode) {
    // The group learned is the last one requested, not whatever the list shows now.
    if (LineFreeForPage()) SendLearnRequest(g_CurrentCodeGroup, mode);
}

namespace {
// A row written or erased only over a group this controller sent.
bool BoxesHoldAGroup() {
    if (g_CenterControl.CodeBoxesHoldAGroup()) return true;
    platform::MessageBox(kGroupNotReadText);
    return false;
}
}  // namespace

void Dialog4::OnBnClickedWriteCode(const CodeRow& row) {
    if (!LineFreeForPage() || !BoxesHoldAGroup()) return;
    BYTE code[code_frame::kCodeMax] = {};
    int count = 0;
    // count and code come from the first inUse boxes; a false result sends nothing.
    if (!ReadCodeRow(*this, row.boxes, row.inUse, code, &count)) return;
    SendCodeWrite(g_CurrentCodeGroup, row.rowId, code, count);
}

void Dialog4::OnBnClickedEraseCode(const CodeRow& row) {
    // The confirmation is asked only once the line is free and the boxes hold a group.
    if (!LineFreeForPage() || !BoxesHoldAGroup() || !ConfirmCodeChange(kEraseQuestion, kEraseTitle)) return;
    SendCodeErase(g_CurrentCodeGroup, row.rowId);
}

void Dialog4::OnCbnSelchangeCheerBoo(int changedList) {
    if (!LineFreeForPage()) return;
    const int other = changedList == ids::kCheerList ? ids::kBooList : ids::kCheerList;
    // Turning one on while the other is on turns the other off: cheer set to 1 with boo at 1 sends
    // cheer 1, boo 0.
    if (Item(changedList).GetCurSel() == 1 && Item(other).GetCurSel() == 1) Item(other).SetCurSel(0);
    const BYTE cheer = static_cast<BYTE>(Item(ids::kCheerList).GetCurSel());
    const BYTE boo = static_cast<BYTE>(Item(ids::kBooList).GetCurSel());
    SendShared(g_CodeFrame, kRecord20Size,
               [&] { FillCheerBooWrite(g_CodeFrame, g_CommandFrame[3], g_CurrentCodeGroup, cheer, boo); });
}

// Reads the receive worker sends for the two dialogs once the line is
// quiet.
const PendingReadRegistrar g_CodeTableRead(PENDING_CODE_TABLE_READ, PENDING_CODE_TABLE_READ, [](int) {
    // This request fills the amplifier code table that Dialog7 waits for as it opens.
    return PendingFill([](BYTE* f) { FillCodeTableRequest(f); });
});
const PendingReadRegistrar g_CheerBooRead(PENDING_CHEER_BOO_READ, PENDING_CHEER_BOO_READ, [](int) {
    return PendingFill([](BYTE* f) { effect_step::FillRead(f, kCheerMode, kFirstCheerStep); });
});

void Dialog4::OnBnClickedMultiCodeSettings() {
    // The dialog opens only when the read could be queued; otherwise nothing happens.
    if (!TakePendingForPage(PENDING_CODE_TABLE_READ)) return;
    g_Dialog7.DoModal();
}

void Dialog4::OnBnClickedCheerBooSettings() {
    // As with the code table, the cheer/boo dialog opens only after its read is queued.
    if (!TakePendingForPage(PENDING_CHEER_BOO_READ)) return;
    OpenModalPage(res::cheer_boo_dialog::kDialogId);
}
