// Moving-head sound-control programmes (modal).
#pragma once
#include "platform/dialog.h"

class Dialog9 : public platform::Dialog {
public:
    Dialog9();

    // The programme-file buttons; they belong to the block transfer
    // (transfer/programme_files.cpp).
    void OnBnClickedSaveModeFile();
    void OnBnClickedLoadModeFile();
};

extern Dialog9 g_Dialog9;
