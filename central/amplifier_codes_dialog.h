// Amplifier infrared multi-code dialog (modal).
#pragma once
#include "platform/dialog.h"

class Dialog7 : public platform::Dialog {
public:
    Dialog7();
};

extern Dialog7 g_Dialog7;
