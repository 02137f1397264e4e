// Moving-head sound-control programmes (modal).
#pragma once
#include "platform/dialog.h"

class Dialog9 : public platform::Dialog {
public:
    Dialog9();
};

extern Dialog9 g_Dialog9;
