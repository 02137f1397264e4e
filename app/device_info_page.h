// Device information page (tab 5): the controller's five lines and the output tests.
#pragma once
#include "platform/dialog.h"

class Dialog11 : public platform::Dialog {
public:
    Dialog11();

    // The tests stay disabled until the controller has sent a line.
    bool OnInitDialog() override;

    void OnBnClickedAllOnTest();
    void OnBnClickedAllOffTest();
};

extern Dialog11 g_Dialog11;
