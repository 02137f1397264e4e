/*
 * Writes code bytes into the central page's code rows and the amplifier dialog's table as
 * two-digit hexadecimal box texts. It also keeps one flag telling whether the page's boxes hold a
 * group received from the current controller. Every display call hands its box updates to the GUI
 * thread, and the amplifier calls check there that the dialog is open. Enabling or disabling the
 * code boxes sets the flag along with the boxes' state, while a controller reset clears only the
 * flag.
 */
#include "display/center_control.h"

#include <atomic>
#include <string>

#include "display/control_groups.h"
#include "display/pages.h"
#include "link/controller_reset.h"
#include "platform/thread.h"
#include "protocol/central_records.h"
#include "protocol/string_control.h"
#include "res/dialogs/amplifier_codes_dialog.h"
#include "res/dialogs/central_page.h"

CCenterControl g_CenterControl;

namespace {

namespace page = res::central_page;
namespace amp = res::amplifier_codes_dialog;
using platform::Byte;

std::string ByteText(Byte v) {
    // Three characters give room for two digits and a terminator; the returned string keeps just
    // the two digits.
    char text[3] = {};
    g_StringControl.BytesToHex(1, text, &v);
    return std::string(text, 2);
}

// Empties the row's boxes, then shows count bytes from column 1 on.
void ShowBoxes(int dialogId, const int* boxes, int length, const Byte* code, int count) {
    // Columns from count on are emptied, so a shorter code never leaves old bytes behind; a count
    // of 0 blanks the whole row and reads no code byte.
    for (int c = 0; c < length; ++c)
        PageItem(dialogId, boxes[c]).SetText(c < count ? ByteText(code[c]) : std::string());
}

// A row with its count byte first; a count outside 1..length is no code.
void ShowCountedRow(const int* boxes, int length, const Byte* countAndCode) {
    const int count = countAndCode[0];
    platform::RunOnGuiThread([&] {
        // For example, a count byte of 3 on a 5-box row shows three bytes and empties two, while a
        // count of 0 or 6 empties all five.
        ShowBoxes(page::kDialogId, boxes, length, countAndCode + 1, count >= 1 && count <= length ? count : 0);
    });
}

bool AmpDialogOpen() {
    const platform::Dialog* dlg = FindPage(amp::kDialogId);
    return dlg != nullptr && dlg->IsOpen();
}

// Runs on the GUI thread: the dialog cannot close meanwhile.
void ShowAmpRow(int row, const Byte* code) {
    // Rows are numbered from 1, so row 1 uses kRowBox[0]; a code that IsNoIrCode recognises
    // empties the row instead of showing it.
    ShowBoxes(amp::kDialogId, amp::kRowBox[row - 1], kIrCodeLength, code, IsNoIrCode(code) ? 0 : kIrCodeLength);
}

// An answer for a row of the table: byte 0 is the group 0xF0 + row.
void ShowAmpGroupCode(const Byte* fromGroup, int codeOffset) {
    const int group = fromGroup[0];
    // A group outside the amplifier range is ignored; otherwise the table row is the group minus
    // kAmpGroupBase.
    if (group < kFirstAmpGroup || group > kLastAmpGroup) return;
    platform::RunOnGuiThread([&] {
        if (AmpDialogOpen()) ShowAmpRow(group - kAmpGroupBase, fromGroup + codeOffset);
    });
}

// Changed only by SetCodeBoxesEnabled and the reset hook, and read through CodeBoxesHoldAGroup
// from any thread, hence atomic.
std::atomic<bool> g_boxesHoldGroup{false};
// A new controller's boxes hold nothing of it.
const ControllerResetRegistrar g_boxesReset{"central code boxes", [] { g_boxesHoldGroup = false; }};

void SetCodeBoxesEnabled(bool enable) {
    // The flag changes at once on the calling thread, before the boxes' enabled state changes on
    // the GUI thread.
    g_boxesHoldGroup = enable;
    platform::RunOnGuiThread([enable] { SetEnabled(page::kDialogId, page::kCodeBoxesInUse, enable); });
}

}  // namespace

void CCenterControl::ShowIrCode(const Byte* code) {
    platform::RunOnGuiThread([&] {
        ShowBoxes(page::kDialogId, page::kIrBox, kIrCodeLength, code, IsNoIrCode(code) ? 0 : kIrCodeLength);
    });
}

void CCenterControl::ShowWallPanel1Code(const Byte* p) { ShowCountedRow(page::kWallPanel1Box, kWallPanelCodeLength, p); }
void CCenterControl::ShowWallPanel2Code(const Byte* p) { ShowCountedRow(page::kWallPanel2Box, kWallPanelCodeLength, p); }
void CCenterControl::ShowWallPanel3Code(const Byte* p) { ShowCountedRow(page::kWallPanel3Box, kWallPanelCodeLength, p); }
void CCenterControl::ShowWallPanel4Code(const Byte* p) { ShowCountedRow(page::kWallPanel4Box, kWallPanelCodeLength, p); }
void CCenterControl::ShowUplinkCode(const Byte* p) { ShowCountedRow(page::kUplinkBox, kSerialCodeLength, p); }
void CCenterControl::ShowDownlinkCode(const Byte* p) { ShowCountedRow(page::kDownlinkBox, kSerialCodeLength, p); }

// The table has arrived in this opening: its boxes and the whole-table
// write become usable, so that write is never built on boxes nobody filled.
void CCenterControl::ShowAmpIrCode(const Byte* codes) {
    platform::RunOnGuiThread([&] {
        if (!AmpDialogOpen()) return;
        for (int row = 1; row <= kAmpRows; ++row) {
            // Row r takes the bytes from kIrCodeLength * (r - 1) on, so the table is kAmpRows
            // codes laid end to end.
            ShowAmpRow(row, codes + kIrCodeLength * (row - 1));
            for (int id : amp::kRowBox[row - 1]) PageItem(amp::kDialogId, id).Enable(true);
        }
        PageItem(amp::kDialogId, amp::kWriteAll).Enable(true);
    });
}

void CCenterControl::ShowAmpMultiCodeRow(const Byte* fromGroup) {
    // The offset is taken relative to the group byte because the pointer handed in starts at that
    // byte.
    ShowAmpGroupCode(fromGroup, code_group_record::kAmpCode - code_group_record::kGroup);
}

void CCenterControl::ShowAmpMultiCodeItem(const Byte* fromGroup) {
    ShowAmpGroupCode(fromGroup, code_frame::kCode - code_frame::kGroup);
}

void CCenterControl::ClearCodeRows() {
    platform::RunOnGuiThread([] {
        // A null code is passed with a count of 0, so ShowBoxes only empties the boxes and reads
        // no byte.
        for (const int* boxes : {page::kIrBox, page::kWallPanel1Box, page::kWallPanel2Box, page::kWallPanel3Box,
                                 page::kWallPanel4Box, page::kUplinkBox, page::kDownlinkBox})
            ShowBoxes(page::kDialogId, boxes, kSerialCodeLength, nullptr, 0);
    });
}

void CCenterControl::DisableCodeBoxes() { SetCodeBoxesEnabled(false); }
void CCenterControl::EnableCodeBoxes() { SetCodeBoxesEnabled(true); }
bool CCenterControl::CodeBoxesHoldAGroup() const { return g_boxesHoldGroup.load(); }
