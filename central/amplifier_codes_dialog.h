// Amplifier infrared multi-code dialog (modal): the eleven pitch-key codes.
#pragma once
#include "platform/dialog.h"

class Dialog7 : public platform::Dialog {
public:
    Dialog7();

    bool OnInitDialog() override;
    bool PreTranslateMessage(const platform::Msg& msg) override;
    void OnTimer(int id) override;

    // Row 1 ("升调+5：") to 11 ("降调-5：").
    void OnBnClickedLearnCode(int row);
    void OnBnClickedWriteCode(int row);
    void OnBnClickedEraseCode(int row);
    void OnBnClickedWriteAllCodes();
    void OnBnClickedEraseAllCodes();
};

extern Dialog7 g_Dialog7;
