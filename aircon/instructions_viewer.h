// Usage-instructions picture viewer (modal): the pictures of the central
// air-conditioner mode the controller last reported.
#pragma once
#include <atomic>

#include "platform/dialog.h"

class CInstructDialog : public platform::Dialog {
public:
    CInstructDialog();

    bool OnInitDialog() override;

    void OnBnClickedNextPage();
    void OnBnClickedPrevPage();
};

extern CInstructDialog g_InstructDialog;

// 0 on the first picture, 1 on the second.
extern std::atomic<int> g_InstructPage;
