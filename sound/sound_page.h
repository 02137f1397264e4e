// Sound-control page (tab 1): six modes of up to 20 steps.
#pragma once
#include "platform/dialog.h"

class Dialog3 : public platform::Dialog {
public:
    Dialog3();
};

extern Dialog3 g_Dialog3;
