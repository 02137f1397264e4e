// Global settings page (tab 4): controller speed, light protocol, DMX512 timing.
#pragma once
#include <atomic>

#include "link/device_commands.h"  // WriteParameterByte, for the pages that write parameters
#include "platform/dialog.h"
#include "platform/types.h"

class CStaticSetDialog : public platform::Dialog {
public:
    CStaticSetDialog();

    bool OnInitDialog() override;

    void OnCbnSelchangeProtocolType();
    void OnCbnSelchangeBaudRate();
    // 1905 and 1906 share it: both intervals go out in one frame.
    void OnCbnSelchangeDmxInterval();

    // Data exchange of the two indexes: false moves them to the controls,
    // true reads the controls back.
    void UpdateData(bool fromControls);

    // What the controller reported. The speed the controller accepted, as a
    // row of the baud list; the light protocol 1..3 of the parameter record
    // (other values leave the list); the DMX512 intervals as list rows.
    void ShowControllerSpeed(int index);
    void ShowLightProtocol(platform::Byte protocol);
    void ShowDmxIntervals(platform::Byte byteInterval, platform::Byte frameInterval);

    // Rows of the protocol list 1248 and the baud list 1247 (0 = 4800,
    // 1 = 9600); the parser and the ends of transfers use the baud row too.
    std::atomic<int> m_ProtocolIndex{-1};
    std::atomic<int> m_BaudIndex{-1};

private:
    // The DMX512 intervals as the controller holds them (list rows): what
    // the two lists show again over a change the line refused.
    void ShowHeldDmxIntervals();
    std::atomic<int> m_ByteInterval{0};
    std::atomic<int> m_FrameInterval{0};
    // This controller's intervals have been read.
    std::atomic<bool> m_IntervalsArrived{false};
};

extern CStaticSetDialog g_StaticSetDialog;
