// Moving-head sound-control programmes (modal): the programme that runs with
// sound-control mode N (1..6), the cheer (7) or the boo (8) sequence.
#pragma once
#include "movinghead/moving_head_dialog.h"

class Dialog9 : public MovingHeadDialog {
public:
    Dialog9();

    void OnBnClickedStepMode(int which);

    // The programme-file buttons: a block transfer of this programme.
    void OnBnClickedSaveModeFile();
    void OnBnClickedLoadModeFile();

protected:
    int OpeningMode() override;
    BYTE WireModeOf(int mode) const override { return static_cast<BYTE>(mode); }
    std::string TitleFor(int mode) const override;
    void InitOwnControls(int mode) override;
    BYTE SourceModeFor(int entry) const override;
    void PutRunMode(BYTE* rec, int entry) const override;
};

extern Dialog9 g_Dialog9;
