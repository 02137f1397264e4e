// Split air-conditioner test with its traffic log (modal).
#pragma once
#include "platform/dialog.h"

class CAirtestDialog : public platform::Dialog {
public:
    CAirtestDialog();
};

extern CAirtestDialog g_AirtestDialog;
