// Scene page (tab 0): scene buttons in test and programming modes.
#pragma once
#include <atomic>
#include <string>

#include "platform/dialog.h"
#include "protocol/frames.h"

class Dialog1 : public platform::Dialog {
public:
    Dialog1();

    bool OnInitDialog() override;
    bool PreTranslateMessage(const platform::Msg& msg) override;
    void OnTimer(int id) override;

    // Scene n's button; every scene but 25 (the dimming record) has one.
    // Scenes 0..28 redraw the grid in test mode, 29..36 do not.
    void OnBnClickedScene(int scene);
    void OnBnClickedDimmingSettings();
    void OnBnClickedSceneTest();
    void OnBnClickedSceneProgram();
    void OnBnClickedBrightnessUp();
    void OnBnClickedBrightnessDown();

    // The current scene and the reported brightness, as the reply parser
    // shows them (GUI thread).
    void ShowCurrentScene(int scene, int brightness);

    // 1 while a brightness button is held down.
    BYTE m_BrightnessHeld = 0;
    std::string m_CurrentSceneText;
    std::string m_BrightnessText;

private:
    void RedrawSceneGrid();
    // Scene read for the pending code's scene, sent at once on the network
    // link (the serial receive worker sends it when the line is quiet).
    bool RequestScene(int scene);
};

// 0 scene programming (start), 1 scene test.
extern std::atomic<int> g_SceneTestMode;
// Number of the scene last opened for editing, "0".."36" (GUI thread).
extern std::string g_SceneNumberText;

extern Dialog1 g_Dialog1;
