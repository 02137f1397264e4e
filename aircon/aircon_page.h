// Air-conditioner page (tab 2): the adapter's settings and the two air
// conditioners. Every control sends one frame at once; what the controller
// reports comes back through the parser.
#pragma once
#include <atomic>

#include "display/record_watchdog.h"
#include "platform/dialog.h"
#include "platform/types.h"

class Dialog2 : public platform::Dialog {
public:
    Dialog2();

    bool OnInitDialog() override;
    bool PreTranslateMessage(const platform::Msg& msg) override;
    void OnTimer(int id) override;

    // The configuration query went out: a status frame is watched for, and
    // when none comes in the watchdog's time the user is told.
    void WatchQuery();
    // A status frame arrived (any thread).
    void StatusArrived() { statusArrived_ = true; }

    void OnBnClickedReadParameters();
    void OnBnClickedSetPowerOnDefault();
    void OnBnClickedCancelPowerOnDefault();
    void OnBnClickedFactoryReset();
    void OnBnClickedControlMode(platform::Byte mode);
    void OnCbnSelchangeAcType();
    void OnBnClickedPanelTempSource(platform::Byte source);
    void OnCbnSelchangeCentralAcMode();
    void OnCbnSelchangeRs485Address();
    void OnBnClickedRunMode(platform::Byte mode);
    // The ten fan-speed radios: unit 1 or 2, code 0x8A..0x8E.
    void OnBnClickedAcFanSpeed(platform::Byte unit, platform::Byte code);
    void OnCbnSelchangeAc1SetTemp();
    void OnCbnSelchangeAc2SetTemp();
    void OnBnClickedExhaust1();
    void OnBnClickedExhaust2();
    void OnBnClickedSplitAcTest();
    void OnBnClickedFunctionIntro();

private:
    RecordWatchdog watchdog_;
    std::atomic<bool> statusArrived_{false};
};

extern Dialog2 g_Dialog2;

// Storing a power-on default is allowed only while this is non-zero: the
// last configuration status said none is stored, or it was cancelled since.
extern std::atomic<int> g_PowerOnDefaultCleared;
// Brand code of the last configuration status minus 1 (the viewer's set).
extern std::atomic<int> g_AcInterfaceIndex;
