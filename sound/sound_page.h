// Sound-control page (tab 1): six modes of up to 20 steps.
#pragma once
#include <string>

#include "sound/step_editor_page.h"

class Dialog3 : public StepEditorPage {
public:
    Dialog3();
};

extern Dialog3 g_Dialog3;

extern int g_SoundDuration;
extern std::string g_SoundDurationText;
