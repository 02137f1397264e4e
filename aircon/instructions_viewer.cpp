/*
 * Shows usage pictures for the brand code the controller last reported. OnInitDialog picks an
 * instruction set by g_AcInterfaceIndex, titles the window with it, and shows its first picture or
 * hides the picture control. Two-page sets show next and previous buttons that swap between two
 * shared images, with g_InstructPage recording which one is shown.
 */
#include "aircon/instructions_viewer.h"

#include "aircon/aircon_page.h"
#include "display/pages.h"
#include "platform/message_box.h"
#include "res/dialogs/instructions_viewer.h"

std::atomic<int> g_InstructPage{0};

namespace {
namespace ids = res::instructions_viewer;

constexpr int kWindowIcon = 172;
constexpr int kNoPicture = 0;
constexpr int kFirstPageImage = 211;   // the two-page sets
constexpr int kSecondPageImage = 212;

struct InstructionSet {
    const char* title;
    int firstPicture;  // kNoPicture: the picture control is hidden
    bool twoPages;
};

// By brand code - 1; any other index is the reserved mode.
constexpr InstructionSet kSets[] = {
    {"格力手操器Z4835使用说明", kFirstPageImage, true},
    {"美的红外使用说明", 203, false},
    {"奥克斯红外使用说明", 204, false},
    {"大金转换器使用说明", kNoPicture, false},
    {"格力红外使用说明", 205, false},
    {"海尔红外使用说明", 206, false},
    {"约克红外使用说明", 196, false},
    {"格力XK27使用说明", kFirstPageImage, true},
    {"格力Z4535使用说明", kFirstPageImage, true},
};
constexpr InstructionSet kReservedSet = {"分体空调预留模式使用说明", kNoPicture, false};

// Index 0 to 8 (brand codes 1 to 9) picks from kSets; for example, index 4 picks the fifth entry.
// Negative indices and 9 or more give kReservedSet.
const InstructionSet& SetOf(int index) {
    return index >= 0 && index < static_cast<int>(std::size(kSets)) ? kSets[index] : kReservedSet;
}
}  // namespace

CInstructDialog::CInstructDialog() : Dialog(res::kInstructionsViewerTemplate) {
    RegisterPage(ids::kDialogId, this);
    OnClicked(ids::kNextButton, [this] { OnBnClickedNextPage(); });
    OnClicked(ids::kPrevButton, [this] { OnBnClickedPrevPage(); });
}

bool CInstructDialog::OnInitDialog() {
    SetIcon(kWindowIcon);
    // Every opening starts on the first picture.
    g_InstructPage = 0;
    Item(ids::kNextButton).SetImage(ids::kNextIcon);
    Item(ids::kPrevButton).SetImage(ids::kPrevIcon);
    for (int id : {ids::kNextButton, ids::kPrevButton}) Item(id).SetHoverColor(100, 100, 255);
    Item(ids::kNextButton).SetAccessibleName("下一页");
    Item(ids::kPrevButton).SetAccessibleName("上一页");
    Item(ids::kPicture).Enable(false);  // it only displays
    // Previous starts disabled because the first picture is shown.
    Item(ids::kPrevButton).Enable(false);

    const InstructionSet& set = SetOf(g_AcInterfaceIndex);
    SetWindowText(set.title);
    if (set.firstPicture != kNoPicture) {
        Item(ids::kPicture).Show(true);
        Item(ids::kPicture).SetImage(set.firstPicture);
    } else {
        Item(ids::kPicture).Show(false);
    }
    // One-page sets hide both buttons.
    Item(ids::kNextButton).Show(set.twoPages);
    Item(ids::kPrevButton).Show(set.twoPages);
    return true;
}

void CInstructDialog::OnBnClickedNextPage() {
    // Only a click made while on page 0 switches to the second picture; the counter is advanced
    // either way.
    if (g_InstructPage++ != 0) return;
    Item(ids::kPicture).SetImage(kSecondPageImage);
    platform::MessageBox("已经是最后一张了", "提示", platform::MB_OK);
    Item(ids::kPrevButton).Enable(true);
    Item(ids::kNextButton).Enable(false);
}

void CInstructDialog::OnBnClickedPrevPage() {
    // Only a click made while on page 1 switches back; the counter is lowered either way.
    if (g_InstructPage-- != 1) return;
    Item(ids::kPicture).SetImage(kFirstPageImage);
    Item(ids::kPrevButton).Enable(false);
    Item(ids::kNextButton).Enable(true);
    platform::MessageBox("已经是第一张了", "提示", platform::MB_OK);
}
