/*
 * Builds the air-conditioner page, fills its lists and hides the controls that only apply to some
 * reported types. Each click or selection becomes one frame, written into the shared g_AcFrame
 * through SendShared. Every sender first checks LineFreeForPage. Configuration senders go through
 * ConfigLineFree, which on refusal redraws the configuration the controller last reported, so the
 * control the user changed reverts. Reading parameters arms a watchdog that OnTimer checks and
 * that StatusArrived answers from the reply parser. g_PowerOnDefaultCleared gates storing a
 * power-on default, and a registered controller-reset hook returns the shared flags to their start
 * values.
 */
#include "aircon/aircon_page.h"

#include <iterator>
#include <string>
#include <vector>

#include "aircon/aircon_replies.h"
#include "aircon/instructions_viewer.h"
#include "aircon/split_aircon_test.h"
#include "display/aircon_control.h"
#include "display/pages.h"
#include "link/com_link.h"
#include "link/controller_reset.h"
#include "link/frame_buffers.h"
#include "link/link_state.h"
#include "platform/clock.h"
#include "platform/message_box.h"
#include "protocol/aircon_frames.h"
#include "protocol/frames.h"
#include "res/dialogs/aircon_page.h"

std::atomic<int> g_PowerOnDefaultCleared{0};
std::atomic<int> g_AcInterfaceIndex{0};

namespace {

// A short pause once the instruction cards have closed.
constexpr std::uint32_t kAfterInstructionsPauseMs = 100;
namespace ids = res::aircon_page;
using platform::Byte;

// Shown when storing a power-on default is refused because g_PowerOnDefaultCleared is zero.
constexpr const char* kDefaultStoredText = "请先取消开机默认!";
constexpr const char* kDefaultStoredTitle = "提示!";
// The item index is the address itself. OnCbnSelchangeRs485Address sends kAddressZero for item 0
// instead of a plain zero byte.
constexpr int kAddressItems = 255;  // "0" .. "254"
// Item i sends brand code i + 1, so item 0 sends 1 and item 254 sends 255. The first nine items
// carry named labels; the rest show only their number.
constexpr int kBrandItems = 255;    // codes 1..255
constexpr const char* kNamedBrands[] = {"1(格力485)", "2(美的红外)", "3(奥克斯红外)",
                                        "4(大金转换器 TYC-VRV)", "5(格力红外)", "6(海尔红外)",
                                        "7(约克红外)", "8(格力XK27)", "9(格力Z4535)"};
constexpr const char* kAcTypes[] = {"盘管式单线阀", "盘管式双线阀", "盘管式冷热水管", "分体式中央空调"};
// Item 3 sends type 3 + 1 = 4, and only that item enables the split-test button.
constexpr int kSplitType = 3;  // item of "分体式中央空调"

// Each frame of the family goes out with the transmit purge.
// Refused while a job owns the line: the configuration shows again as the
// controller reported it.
bool ConfigLineFree() {
    if (LineFreeForPage()) return true;
    // Nothing was sent, so redrawing the held configuration undoes the radio or list change the
    // user just made.
    ShowHeldAcConfiguration();
    return false;
}

// Refusal redraws the reported configuration through ConfigLineFree, whereas the unit senders
// below use LineFreeForPage and leave the control as the user set it.
void SendConfigField(int field, Byte value) {
    if (!ConfigLineFree()) return;
    SendShared(g_AcFrame, kAcFrameSize, [&] { acframe::FillConfigField(g_AcFrame, field, value); });
}

// A refused unit change is not redrawn here; OnBnClickedRunMode redraws its radios itself before
// calling this.
void SendUnitField(Byte unit, int field, Byte value) {
    if (!LineFreeForPage()) return;
    SendShared(g_AcFrame, kAcFrameSize, [&] { acframe::FillUnitField(g_AcFrame, unit, field, value); });
}

// What the page learnt of a controller goes with it.
const ControllerResetRegistrar g_acStateReset{"aircon state", [] {
    // Forgets what the last controller reported. The next status then counts as the first again,
    // and storing a power-on default stays blocked until a fresh configuration status or a cancel.
    g_AcFirstStatusDone = false;
    g_AcControlMode = 0;
    g_AcRunMode = 0;
    g_AcInterfaceIndex = 0;
    g_PowerOnDefaultCleared = 0;
}};

// Labels are first .. first + count - 1, so item index plus first gives the value. The temperature
// and address handlers rely on this to map a selection back to a number.
void FillNumbers(platform::Control list, int first, int count) {
    for (int i = 0; i < count; ++i) list.InsertString(i, std::to_string(first + i));
}
}  // namespace

Dialog2::Dialog2() : Dialog(res::kAirconPageTemplate) {
    RegisterPage(ids::kDialogId, this);
    RegisterFreshPage("aircon page", *this);
    // Storing a power-on default starts blocked until a configuration status or a cancel clears
    // the flag.
    g_AcFirstStatusDone = false;
    g_PowerOnDefaultCleared = 0;

    OnClicked(ids::kReadParametersButton, [this] { OnBnClickedReadParameters(); });
    OnClicked(ids::kSetPowerOnDefaultButton, [this] { OnBnClickedSetPowerOnDefault(); });
    OnClicked(ids::kCancelPowerOnDefaultButton, [this] { OnBnClickedCancelPowerOnDefault(); });
    OnClicked(ids::kFactoryResetButton, [this] { OnBnClickedFactoryReset(); });
    OnClicked(ids::kControlModeIndependent, [this] { OnBnClickedControlMode(1); });
    OnClicked(ids::kControlModeSynchronised, [this] { OnBnClickedControlMode(2); });
    OnSelChange(ids::kAcTypeList, [this] { OnCbnSelchangeAcType(); });
    OnClicked(ids::kPanelTempFromPanel, [this] { OnBnClickedPanelTempSource(1); });
    OnClicked(ids::kPanelTempFromAc, [this] { OnBnClickedPanelTempSource(2); });
    OnSelChange(ids::kCentralAcModeList, [this] { OnCbnSelchangeCentralAcMode(); });
    OnSelChange(ids::kRs485AddressList, [this] { OnCbnSelchangeRs485Address(); });
    OnClicked(ids::kRunModeCooling, [this] { OnBnClickedRunMode(acframe::kRunCooling); });
    OnClicked(ids::kRunModeHeating, [this] { OnBnClickedRunMode(acframe::kRunHeating); });
    OnClicked(ids::kRunModeFanOnly, [this] { OnBnClickedRunMode(acframe::kRunFanOnly); });
    // Radio i of each row sends kFanSpeed1 + i to its row's unit; for example, i = 2 sends
    // kFanSpeed1 + 2. code is captured by value, so each lambda keeps its own.
    for (int i = 0; i < acframe::kFanCodes; ++i) {
        const Byte code = static_cast<Byte>(acframe::kFanSpeed1 + i);
        OnClicked(ids::kAc1FanSpeed[i], [this, code] { OnBnClickedAcFanSpeed(acframe::kTargetUnit1, code); });
        OnClicked(ids::kAc2FanSpeed[i], [this, code] { OnBnClickedAcFanSpeed(acframe::kTargetUnit2, code); });
    }
    OnSelChange(ids::kAc1SetTempList, [this] { OnCbnSelchangeAc1SetTemp(); });
    OnSelChange(ids::kAc2SetTempList, [this] { OnCbnSelchangeAc2SetTemp(); });
    OnClicked(ids::kExhaustButton1, [this] { OnBnClickedExhaust1(); });
    OnClicked(ids::kExhaustButton2, [this] { OnBnClickedExhaust2(); });
    OnClicked(ids::kSplitAcTestButton, [this] { OnBnClickedSplitAcTest(); });
    OnClicked(ids::kFunctionIntroButton, [this] { OnBnClickedFunctionIntro(); });
}

bool Dialog2::OnInitDialog() {
    // Each time the page opens, the next status is treated as the first, which can trigger a
    // configuration query in the parser.
    g_AcFirstStatusDone = false;
    for (int id : {ids::kAc1SetTempList, ids::kAc2SetTempList}) {
        // The count is kMaxSetTemp - kMinSetTemp + 1 because both ends are included; item 0 stands
        // for kMinSetTemp.
        FillNumbers(Item(id), acframe::kMinSetTemp, acframe::kMaxSetTemp - acframe::kMinSetTemp + 1);
        Item(id).SetCurSel(0);
    }
    FillNumbers(Item(ids::kRs485AddressList), 0, kAddressItems);
    Item(ids::kRs485AddressList).SetCurSel(0);
    for (int i = 0; i < static_cast<int>(std::size(kAcTypes)); ++i) Item(ids::kAcTypeList).InsertString(i, kAcTypes[i]);
    Item(ids::kAcTypeList).SetCurSel(0);

    // The central air-conditioner group shows once the controller reports type 4.
    for (int id : {ids::kCentralAcModeList, ids::kPanelTempFromPanel, ids::kPanelTempFromAc, ids::kCentralAcModeLabel,
                   ids::kPanelTempLabel, ids::kRs485AddressList, ids::kRs485AddressLabel, ids::kFunctionIntroButton})
        Item(id).Show(false);
    // Every label starts with the brand code its item sends, whether named or plain.
    platform::Control brands = Item(ids::kCentralAcModeList);
    for (int i = 0; i < kBrandItems; ++i)
        brands.InsertString(i, i < static_cast<int>(std::size(kNamedBrands)) ? std::string(kNamedBrands[i])
                                                                              : std::to_string(i + 1));

    // Both pictures start in the stopped image, so the first exhaust click sends kExhaustOn.
    Item(ids::kExhaustPicture1).SetImage(ids::kExhaustStoppedImage);
    Item(ids::kExhaustPicture2).SetImage(ids::kExhaustStoppedImage);
    // One exhaust fan is offered.
    Item(ids::kExhaustButton2).Show(false);
    Item(ids::kExhaustPicture2).Show(false);
    // OnCbnSelchangeAcType changes only this button's enabled state, not its visibility.
    Item(ids::kSplitAcTestButton).Show(false);
    return true;
}

bool Dialog2::PreTranslateMessage(const platform::Msg& msg) {
    // Enter key-downs are reported as handled; every other message passes on.
    return msg.type == platform::Msg::KeyDown && msg.key == platform::VK_RETURN;
}

void Dialog2::OnBnClickedReadParameters() {
    // When the line is busy nothing is sent and the watchdog is not armed, so no timeout follows
    // an unsent query.
    if (!LineFreeForPage()) return;
    SendShared(g_AcFrame, kAcFrameSize, [] { acframe::FillConfigQuery(g_AcFrame); });
    WatchQuery();
}

void Dialog2::WatchQuery() {
    // The flag is cleared before the restart, so a status from an earlier query cannot count for
    // this one.
    statusArrived_ = false;
    watchdog_.Restart(*this);
}

// No status came: what the page would show from it shows nothing, the
// controls stay disabled, and choosing the page again asks again.
void Dialog2::OnTimer(int id) {
    // Ignores timers that watchdog_.Fired does not accept, and returns quietly when a status has
    // arrived since WatchQuery.
    if (!watchdog_.Fired(*this, id) || statusArrived_) return;
    // These are the controls a status frame fills in; both rows' fan-speed radios are appended
    // from their id arrays before GiveUp gets the set.
    std::vector<int> unread = {ids::kControlModeIndependent, ids::kControlModeSynchronised, ids::kAcTypeList,
                               ids::kPanelTempFromPanel, ids::kPanelTempFromAc, ids::kCentralAcModeList,
                               ids::kRs485AddressList, ids::kRunModeCooling, ids::kRunModeHeating,
                               ids::kRunModeFanOnly, ids::kAc1SetTempList, ids::kAc2SetTempList};
    unread.insert(unread.end(), std::begin(ids::kAc1FanSpeed), std::end(ids::kAc1FanSpeed));
    unread.insert(unread.end(), std::begin(ids::kAc2FanSpeed), std::end(ids::kAc2FanSpeed));
    watchdog_.GiveUp(*this, unread);
}

void Dialog2::OnBnClickedSetPowerOnDefault() {
    if (!LineFreeForPage()) return;
    // Zero means the last configuration status reported a stored default and no cancel has
    // followed. The user is told to cancel first, and nothing is sent.
    if (g_PowerOnDefaultCleared == 0) {
        platform::MessageBox(kDefaultStoredText, kDefaultStoredTitle, platform::MB_OK);
        return;
    }
    SendConfigField(acframe::kFieldPowerOnDefault, acframe::kStorePowerOnDefault);
}

void Dialog2::OnBnClickedCancelPowerOnDefault() {
    if (!ConfigLineFree()) return;
    // The flag is set before sending, so a later Set click can store a new default without waiting
    // for a status. The next configuration status overwrites the flag from the reported field.
    g_PowerOnDefaultCleared = 1;
    SendConfigField(acframe::kFieldPowerOnDefault, acframe::kCancelPowerOnDefault);
}

// Uses the power-on default field, with kFactoryReset as its value.
void Dialog2::OnBnClickedFactoryReset() { SendConfigField(acframe::kFieldPowerOnDefault, acframe::kFactoryReset); }

// The radios pass 1 or 2, the same numbers ParseAcStatusReply reads back as the control mode.
void Dialog2::OnBnClickedControlMode(Byte mode) { SendConfigField(acframe::kFieldControlMode, mode); }

void Dialog2::OnCbnSelchangeAcType() {
    if (!ConfigLineFree()) return;
    const int item = Item(ids::kAcTypeList).GetCurSel();
    Item(ids::kSplitAcTestButton).Enable(item == kSplitType);
    SendConfigField(acframe::kFieldAcType, static_cast<Byte>(item + 1));
}

void Dialog2::OnBnClickedPanelTempSource(Byte source) {
    if (!ConfigLineFree()) return;
    // This setting has its own fill function. ShowConfiguration reads back 1 as panel and any
    // other value as air conditioner.
    SendShared(g_AcFrame, kAcFrameSize, [source] { acframe::FillPanelTempSource(g_AcFrame, source); });
}

void Dialog2::OnCbnSelchangeCentralAcMode() {
    // The reverse of ShowConfiguration, which selects reported code - 1.
    SendConfigField(acframe::kFieldBrandCode, static_cast<Byte>(Item(ids::kCentralAcModeList).GetCurSel() + 1));
}

void Dialog2::OnCbnSelchangeRs485Address() {
    if (!ConfigLineFree()) return;
    const int item = Item(ids::kRs485AddressList).GetCurSel();
    // Item 0, or no selection (-1), sends kAddressZero; items 1 to 254 send their own number.
    const Byte address = item <= 0 ? acframe::kAddressZero : static_cast<Byte>(item);
    // FillAddress is handed the held configuration reply along with the address.
    SendShared(g_AcFrame, kAcFrameSize, [address] { acframe::FillAddress(g_AcFrame, g_AcParameterReply, address); });
}

void Dialog2::OnBnClickedRunMode(Byte mode) {
    if (!LineFreeForPage()) {
        // Redraws the run-mode radios from the held state, since SendUnitField does not redraw a
        // refused change.
        g_AirConditionerControl.ShowHeldRunMode();
        return;
    }
    // The run mode is always sent to unit 1's target.
    SendUnitField(acframe::kTargetUnit1, acframe::kFieldRunMode, mode);
}

void Dialog2::OnBnClickedAcFanSpeed(Byte unit, Byte code) { SendUnitField(unit, acframe::kFieldFanCode, code); }

void Dialog2::OnCbnSelchangeAc1SetTemp() {
    // Item index plus kMinSetTemp gives the temperature, so item 0 sends kMinSetTemp.
    SendUnitField(acframe::kTargetUnit1, acframe::kFieldSetTemp,
                  static_cast<Byte>(Item(ids::kAc1SetTempList).GetCurSel() + acframe::kMinSetTemp));
}

void Dialog2::OnCbnSelchangeAc2SetTemp() {
    SendUnitField(acframe::kTargetUnit2, acframe::kFieldSetTemp,
                  static_cast<Byte>(Item(ids::kAc2SetTempList).GetCurSel() + acframe::kMinSetTemp));
}

// The button asks for the state its picture does not show.
void Dialog2::OnBnClickedExhaust1() {
    // A picture showing the running image sends kExhaustOff; any other image, including the
    // initial stopped one, sends kExhaustOn.
    const bool running = Item(ids::kExhaustPicture1).GetImage() == ids::kExhaustRunningImage;
    SendUnitField(acframe::kTargetUnit1, acframe::kFieldExhaust, running ? acframe::kExhaustOff : acframe::kExhaustOn);
}

void Dialog2::OnBnClickedExhaust2() {
    const bool running = Item(ids::kExhaustPicture2).GetImage() == ids::kExhaustRunningImage;
    SendUnitField(acframe::kTargetUnit2, acframe::kFieldExhaust, running ? acframe::kExhaustOff : acframe::kExhaustOn);
}

void Dialog2::OnBnClickedSplitAcTest() {
    if (!LineFreeForPage()) return;
    // The window's log clear does not reset the line count, so it is zeroed here and numbering
    // restarts at 0000.
    g_AirtestLineCount = 0;
    g_AirtestDialog.DoModal();
}

void Dialog2::OnBnClickedFunctionIntro() {
    // The viewer picks its instructions from g_AcInterfaceIndex, the brand of the last
    // configuration status.
    g_InstructDialog.DoModal();
    platform::Sleep(kAfterInstructionsPauseMs);
}
