#include "central/central_replies.h"

#include <cstring>
#include <mutex>

#include "central/central_page.h"
#include "display/center_control.h"
#include "link/awaited_replies.h"
#include "link/com_link.h"
#include "link/frame_buffers.h"
#include "link/link_state.h"
#include "platform/message_box.h"
#include "platform/thread.h"
#include "protocol/requests.h"
#include "protocol/central_records.h"
#include "protocol/commands.h"
#include "protocol/frames.h"
#include "protocol/string_control.h"
#include "res/dialogs/central_page.h"

namespace {
namespace ids = res::central_page;
namespace rec = code_group_record;

// The parameter record follows the group answers among the first replies of
// a network link.
constexpr int kParameterReadFrames = 10;
constexpr BYTE kLastPageLearnGroup = 239;
}  // namespace

// The rows still show the group asked before: they go, so that nothing
// on the page passes for a code of the group now selected.
void CodeGroupQueryTimedOut() {
    platform::RunOnGuiThread([] {
        g_CenterControl.DisableCodeBoxes();
        g_CenterControl.ClearCodeRows();
        platform::MessageBox(kGroupNotReadText);
    });
}

void CodeGroupReplyArrived() {
    ClearAnsweredPending();
    g_CenterControl.EnableCodeBoxes();
}

// Only the group asked for last is shown; a late answer for another group
// is dropped.
bool ParseCodeGroupReply() {
    const BYTE* b = g_RxBuffer;
    if (!TakeAwaitedReply(AwaitedReply::CodeGroup, b[rec::kGroup])) return true;
    CodeGroupReplyArrived();
    if (b[rec::kGroup] >= kFirstAmpGroup) {
        g_CenterControl.ShowAmpMultiCodeRow(b + rec::kGroup);
    } else {
        platform::RunOnGuiThread([b] {
            g_CenterControl.ShowIrCode(b + rec::kIrCode);
            g_CenterControl.ShowWallPanel1Code(b + rec::kWallPanel[0]);
            g_CenterControl.ShowWallPanel2Code(b + rec::kWallPanel[1]);
            g_CenterControl.ShowWallPanel3Code(b + rec::kWallPanel[2]);
            g_CenterControl.ShowWallPanel4Code(b + rec::kWallPanel[3]);
            g_CenterControl.ShowUplinkCode(b + rec::kUplink);
            g_CenterControl.ShowDownlinkCode(b + rec::kDownlink);
            g_Dialog4.Item(ids::kCheerList).SetCurSel(b[rec::kCheer]);
            g_Dialog4.Item(ids::kBooList).SetCurSel(b[rec::kBoo]);
        });
    }
    if (g_ComLink.IsNetwork() && g_RxFrameCount < kParameterReadFrames) {
        SendShared(g_CommandFrame, kCommandFrameSize, [] { FillParameterRead(g_CommandFrame); });
    }
    return true;
}

bool ParseLearnedCodeReply() {
    const BYTE* b = g_RxBuffer;
    const BYTE group = b[code_frame::kGroup];
    const BYTE row = b[code_frame::kRow];
    // Shown and kept only for the learning that asked for it, and on the
    // page only while its group is still the one shown.
    if (!TakeAwaitedReply(AwaitedReply::LearnedCode, CodeReplyKey(group, row))) return true;
    if (group <= kLastPageLearnGroup && group != g_CurrentCodeGroup.load()) return true;
    if (group <= kLastPageLearnGroup) {
        if (row == CODE_ROW_IR)
            g_CenterControl.ShowIrCode(b + code_frame::kCode);
        else if (row == CODE_ROW_WALL_PANEL1)
            g_CenterControl.ShowWallPanel1Code(b + code_frame::kCount);
    } else if (group >= kFirstAmpGroup && row == CODE_ROW_IR) {
        g_CenterControl.ShowAmpMultiCodeItem(b + code_frame::kGroup);
    }
    std::lock_guard lock(FrameLock());
    std::memcpy(g_CodeFrame, b, kRecord20Size);
    return true;
}

bool ParseCodeTableReply() {
    if (!TakeAwaitedReply(AwaitedReply::CodeTable, 0)) return true;
    g_CenterControl.ShowAmpIrCode(g_RxBuffer + code_table::kCodes);
    return true;
}
