// The scene fixture's main window, for the tests that look at the real
// windows while the receive worker runs the link: its Run is on the driven
// clock, so Pump and SentFrames move the clock.
#pragma once

#include "tests/scenes/scene_link_fixture.h"

namespace testwindows {

class DrivenSceneLinkTest : public scenetest::SceneLinkTest {};

}  // namespace testwindows
