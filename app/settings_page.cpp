/*
 * Backs the settings page's lists for controller speed, light protocol and DMX512 intervals. The
 * parser pushes what the controller reports through ShowControllerSpeed, ShowLightProtocol and
 * ShowDmxIntervals. Each list change writes back: speed and protocol go as single bytes of the
 * parameter record through WriteParameterByte, and both intervals go together in one frame. A
 * refused write puts the lists back to the values last held. The controller-reset handler returns
 * the fields to the defaults OnInitDialog sets and marks the intervals unread, which blocks
 * interval writes until the next read.
 */
#include "app/settings_page.h"

#include <mutex>

#include "link/com_link.h"
#include "link/controller_reset.h"
#include "link/frame_buffers.h"
#include "platform/message_box.h"
#include "protocol/commands.h"
#include "protocol/frames.h"
#include "protocol/requests.h"
#include "link/link_state.h"
#include "display/pages.h"
#include "protocol/string_control.h"
#include "res/dialogs/settings_page.h"

namespace ids = res::settings_page;

namespace {
constexpr int kIntervalRows = 201;  // "0" to "200"
constexpr const char* kSerialNotConnectedText = "串口未连接!";

}  // namespace

CStaticSetDialog::CStaticSetDialog() : Dialog(res::kSettingsPageTemplate) {
    RegisterPage(ids::kDialogId, this);
    RegisterFreshPage("settings page", *this);
    // Marking the intervals unread means no interval write goes out for the next controller until
    // its own settings reply arrives.
    RegisterControllerReset("settings values", [this] {
        m_BaudIndex = 1;
        m_ProtocolIndex = 0;
        m_ByteInterval = 0;
        m_FrameInterval = 0;
        m_IntervalsArrived = false;
    });
    OnSelChange(ids::kProtocolTypeList, [this] { OnCbnSelchangeProtocolType(); });
    OnSelChange(ids::kBaudRateList, [this] { OnCbnSelchangeBaudRate(); });
    OnSelChange(ids::kDmxByteIntervalList, [this] { OnCbnSelchangeDmxInterval(); });
    OnSelChange(ids::kDmxFrameIntervalList, [this] { OnCbnSelchangeDmxInterval(); });
}

bool CStaticSetDialog::OnInitDialog() {
    int row = 0;
    for (const char* text : ids::kBaudRateItems) Item(ids::kBaudRateList).InsertString(row++, text);
    row = 0;
    for (const char* text : ids::kProtocolTypeItems) Item(ids::kProtocolTypeList).InsertString(row++, text);

    m_BaudIndex = 1;
    m_ProtocolIndex = 0;
    UpdateData(false);

    for (int id : {ids::kDmxByteIntervalList, ids::kDmxFrameIntervalList}) {
        platform::Control list = Item(id);
        // Each row's text is its own number, so a row index is the interval value itself: row 37
        // is 37.
        for (int i = 0; i < kIntervalRows; ++i) list.InsertString(i, g_StringControl.NumberToDigits(i));
        list.SetCurSel(0);
    }
    return true;
}

void CStaticSetDialog::UpdateData(bool fromControls) {
    if (fromControls) {
        m_BaudIndex = Item(ids::kBaudRateList).GetCurSel();
        m_ProtocolIndex = Item(ids::kProtocolTypeList).GetCurSel();
    } else {
        Item(ids::kBaudRateList).SetCurSel(m_BaudIndex);
        Item(ids::kProtocolTypeList).SetCurSel(m_ProtocolIndex);
    }
}

void CStaticSetDialog::ShowControllerSpeed(int index) {
    m_BaudIndex = index;
    Item(ids::kBaudRateList).SetCurSel(index);
}

void CStaticSetDialog::ShowLightProtocol(BYTE protocol) {
    // Protocol 1..3 becomes rows 0..2; a value of 0 or 4 leaves the list as it was.
    if (protocol >= 1 && protocol <= 3) Item(ids::kProtocolTypeList).SetCurSel(protocol - 1);
}

void CStaticSetDialog::ShowDmxIntervals(BYTE byteInterval, BYTE frameInterval) {
    m_ByteInterval = byteInterval;
    m_FrameInterval = frameInterval;
    m_IntervalsArrived = true;
    ShowHeldDmxIntervals();
}

void CStaticSetDialog::ShowHeldDmxIntervals() {
    Item(ids::kDmxByteIntervalList).SetCurSel(m_ByteInterval);
    Item(ids::kDmxFrameIntervalList).SetCurSel(m_FrameInterval);
}

void CStaticSetDialog::OnCbnSelchangeProtocolType() {
    const int before = m_ProtocolIndex;
    UpdateData(true);
    // Byte 7 is the record byte the parser shows with ShowLightProtocol, so choosing row 2 writes
    // 3. A refused write restores the row held before the change.
    if (!WriteParameterByte(7, static_cast<BYTE>(m_ProtocolIndex + 1))) {
        m_ProtocolIndex = before;
        UpdateData(false);
    }
}

void CStaticSetDialog::OnCbnSelchangeBaudRate() {
    if (!g_ComLink.HasLineSpeed()) {
        platform::MessageBox(kSerialNotConnectedText);
        return;
    }
    const bool fast = Item(ids::kBaudRateList).GetCurSel() == 1;
    // The port itself follows when the controller answers with the new speed.
    if (!WriteParameterByte(5, fast ? LINK_SPEED_9600 : LINK_SPEED_4800)) UpdateData(false);
}

void CStaticSetDialog::OnCbnSelchangeDmxInterval() {
    // A refused change shows the controller's intervals again.
    if (!LineFreeForPage()) {
        ShowHeldDmxIntervals();
        return;
    }
    // Both intervals go out in one frame: before this controller's own
    // came, the one left alone would be written as a zero.
    if (!m_IntervalsArrived) {
        ShowHeldDmxIntervals();
        platform::MessageBox(kParametersUnreadText);
        return;
    }
    const int byteInterval = Item(ids::kDmxByteIntervalList).GetCurSel();
    const int frameInterval = Item(ids::kDmxFrameIntervalList).GetCurSel();
    // The held values move before the send, so a later refused change shows these values again.
    m_ByteInterval = byteInterval;
    m_FrameInterval = frameInterval;
    SendShared(g_CommandFrame10, kCommandFrame10Size, [byteInterval, frameInterval] {
        FillDmxIntervalWrite(g_CommandFrame10, g_DeviceType, static_cast<BYTE>(byteInterval),
                             static_cast<BYTE>(frameInterval));
    });
}
