// The scene fixture's main window on the driven clock, for the tests that
// look at the real windows while the receive worker runs the link: Pump and
// SentFrames move the clock.
#pragma once
#include <functional>

#include "display/light_function.h"
#include "tests/scenes/scene_link_fixture.h"

namespace testwindows {

class DrivenSceneLinkTest : public scenetest::SceneLinkTest {
protected:
    void Run(const std::function<void()>& fn) {
        InWindow(
            [&](platform::Dialog&) {
                g_LightFunction.EnableSceneButtons();
                fn();
            },
            Clock::Driven);
    }
};

}  // namespace testwindows
