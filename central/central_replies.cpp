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
bool ParseCodeGroupReply(const platform::Byte* reply) {
    if (!TakeAwaitedReply(AwaitedReply::CodeGroup, reply[rec::kGroup])) return true;
    CodeGroupReplyArrived();
    if (reply[rec::kGroup] >= kFirstAmpGroup) {
        g_CenterControl.ShowAmpMultiCodeRow(reply + rec::kGroup);
    } else {
        platform::RunOnGuiThread([reply] {
            g_CenterControl.ShowIrCode(reply + rec::kIrCode);
            g_CenterControl.ShowWallPanel1Code(reply + rec::kWallPanel[0]);
            g_CenterControl.ShowWallPanel2Code(reply + rec::kWallPanel[1]);
            g_CenterControl.ShowWallPanel3Code(reply + rec::kWallPanel[2]);
            g_CenterControl.ShowWallPanel4Code(reply + rec::kWallPanel[3]);
            g_CenterControl.ShowUplinkCode(reply + rec::kUplink);
            g_CenterControl.ShowDownlinkCode(reply + rec::kDownlink);
            g_Dialog4.Item(ids::kCheerList).SetCurSel(reply[rec::kCheer]);
            g_Dialog4.Item(ids::kBooList).SetCurSel(reply[rec::kBoo]);
        });
    }
    if (g_ComLink.IsNetwork() && g_RxFrameCount < kParameterReadFrames) {
        SendShared(g_CommandFrame, kCommandFrameSize, [] { FillParameterRead(g_CommandFrame); });
    }
    return true;
}

bool ParseLearnedCodeReply(const platform::Byte* reply) {
    const BYTE group = reply[code_frame::kGroup];
    const BYTE row = reply[code_frame::kRow];
    // Shown and kept only for the learning that asked for it, and on the
    // page only while its group is still the one shown.
    if (!TakeAwaitedReply(AwaitedReply::LearnedCode, CodeReplyKey(group, row))) return true;
    if (group <= kLastPageLearnGroup && group != g_CurrentCodeGroup.load()) return true;
    if (group <= kLastPageLearnGroup) {
        if (row == CODE_ROW_IR)
            g_CenterControl.ShowIrCode(reply + code_frame::kCode);
        else if (row == CODE_ROW_WALL_PANEL1)
            g_CenterControl.ShowWallPanel1Code(reply + code_frame::kCount);
    } else if (group >= kFirstAmpGroup && row == CODE_ROW_IR) {
        g_CenterControl.ShowAmpMultiCodeItem(reply + code_frame::kGroup);
    }
    std::lock_guard lock(FrameLock());
    std::memcpy(g_CodeFrame, reply, kRecord20Size);
    return true;
}

bool ParseCodeTableReply(const platform::Byte* reply) {
    if (!TakeAwaitedReply(AwaitedReply::CodeTable, 0)) return true;
    g_CenterControl.ShowAmpIrCode(reply + code_table::kCodes);
    return true;
}
