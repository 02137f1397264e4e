// Moving-head scene programmes (modal).
#pragma once
#include "platform/dialog.h"

class Dialog8 : public platform::Dialog {
public:
    Dialog8();

    // The programme-file buttons; they belong to the block transfer
    // (transfer/programme_files.cpp).
    void OnBnClickedSaveModeFile();
    void OnBnClickedLoadModeFile();
};

extern Dialog8 g_Dialog8;
