// Usage-instructions picture viewer (modal).
#pragma once
#include "platform/dialog.h"

class CInstructDialog : public platform::Dialog {
public:
    CInstructDialog();
};

extern CInstructDialog g_InstructDialog;
