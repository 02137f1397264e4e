// Cheer and boo dialog: two more step sequences (modal).
#pragma once
#include "platform/dialog.h"

class Dialog10 : public platform::Dialog {
public:
    Dialog10();
};

extern Dialog10 g_Dialog10;
