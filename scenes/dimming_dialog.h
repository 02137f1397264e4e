// Dimming dialog: upper and lower limits of the twelve lamps (modal).
#pragma once
#include "platform/dialog.h"

class Dialog5 : public platform::Dialog {
public:
    Dialog5();
};

extern Dialog5 g_Dialog5;
