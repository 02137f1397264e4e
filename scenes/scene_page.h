// Scene page (tab 0): scene buttons in test and programming modes.
#pragma once
#include "platform/dialog.h"

class Dialog1 : public platform::Dialog {
public:
    Dialog1();
};

extern Dialog1 g_Dialog1;
