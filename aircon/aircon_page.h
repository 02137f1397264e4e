// Air-conditioner page (tab 2).
#pragma once
#include "platform/dialog.h"

class Dialog2 : public platform::Dialog {
public:
    Dialog2();
};

extern Dialog2 g_Dialog2;
