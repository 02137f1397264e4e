// Per-model rules and the light-settings display: a stateless object that
// acts on the pages' controls by id. Each page's operations live in a part of
// their own; this object is all of them, plus the model tables that reach
// across the pages. Called off the GUI thread, each operation is carried over
// to it in one hand-over.
#pragma once
#include <string>

#include "display/central_settings_display.h"
#include "display/dimming_display.h"
#include "display/models.h"
#include "display/moving_head_display.h"
#include "display/scene_editor_display.h"
#include "display/scene_page_display.h"
#include "display/sound_step_display.h"
#include "platform/types.h"

class LightFunction : public ScenePageDisplay,
                      public SceneEditorDisplay,
                      public DimmingDisplay,
                      public SoundStepDisplay,
                      public MovingHeadDisplay,
                      public CentralSettingsDisplay {
public:
    virtual ~LightFunction() = default;

    // Serial-link and network-link tables: store the model name into *name
    // where the table gives one, then apply the model's restrictions.
    void ApplyModelCode(platform::Byte code, std::string* name);
    void ApplyModelCodeNetwork(platform::Byte code, std::string* name);
    // A connection's rules, whichever model came before: what only a model's
    // rules enable or disable starts as the window does (scene buttons,
    // dimming button, cheer and boo enabled), then the link's table above
    // disables what this model lacks. The name as above.
    void ApplyModelCodeFromStart(platform::Byte code, std::string* name, bool network);

private:
    void ApplyModel(platform::Byte code, std::string* name, bool network, bool fromStart);
    void DisableLightOnlyModel();
};

extern LightFunction g_LightFunction;
