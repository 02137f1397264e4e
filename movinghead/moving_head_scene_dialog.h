// Moving-head scene programmes (modal): the programme of the effect-light
// mode M (1..16) chosen in the scene editor.
#pragma once
#include "movinghead/moving_head_dialog.h"

class Dialog8 : public MovingHeadDialog {
public:
    Dialog8();

    void OnBnClickedGlide(int k);

    // The programme-file buttons: a block transfer of this programme.
    void OnBnClickedSaveModeFile();
    void OnBnClickedLoadModeFile();

protected:
    int OpeningMode() override;
    BYTE WireModeOf(int mode) const override { return static_cast<BYTE>(mode - 1); }
    std::string TitleFor(int mode) const override;
    void InitOwnControls(int mode) override;
    BYTE SourceModeFor(int entry) const override { return static_cast<BYTE>(entry); }
    void PutRunMode(BYTE* rec, int entry) const override;
};

extern Dialog8 g_Dialog8;
