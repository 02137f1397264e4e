// Cheer and boo dialog: two more step sequences (modal), the sound-control
// page's twin.
#pragma once
#include <string>

#include "sound/step_editor_page.h"

class Dialog10 : public StepEditorPage {
public:
    Dialog10();
};

extern Dialog10 g_Dialog10;

extern int g_CheerBooDuration;
extern std::string g_CheerBooDurationText;
