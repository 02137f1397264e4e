// Moving-head scene programmes (modal).
#pragma once
#include "platform/dialog.h"

class Dialog8 : public platform::Dialog {
public:
    Dialog8();
};

extern Dialog8 g_Dialog8;
