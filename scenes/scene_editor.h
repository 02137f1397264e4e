// Scene editor: one scene's outputs, levels and effects (modal).
#pragma once
#include "platform/dialog.h"

class Dialog6 : public platform::Dialog {
public:
    Dialog6();
};

extern Dialog6 g_Dialog6;
