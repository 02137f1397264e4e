// Device information page (tab 5): the controller's five lines and the output tests.
#pragma once
#include <atomic>

#include "display/record_watchdog.h"
#include "platform/dialog.h"
#include "platform/types.h"

class Dialog11 : public platform::Dialog {
public:
    Dialog11();

    // The tests stay disabled until the controller has sent a line.
    bool OnInitDialog() override;
    void OnTimer(int id) override;

    // The information query went out: a line is watched for, and when none
    // comes in the watchdog's time the user is told.
    void WatchInfoRead();

    void OnBnClickedAllOnTest();
    void OnBnClickedAllOffTest();

    // An information line of the controller (FD 5A DB): the tests are let
    // go, and lines 1..5 (byte 4) show their text, which starts at byte 6
    // and is as long as byte 5 says.
    void ShowInfoLine(const platform::Byte* line);

private:
    RecordWatchdog watchdog_;
    std::atomic<bool> lineArrived_{false};
};

extern Dialog11 g_Dialog11;
