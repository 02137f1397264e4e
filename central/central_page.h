// Central-control page (tab 3): code groups and parameters.
#pragma once
#include "platform/dialog.h"

class Dialog4 : public platform::Dialog {
public:
    Dialog4();
};

extern Dialog4 g_Dialog4;
