// Cheer and boo dialog: the cheer (7) and boo (8) step sequences, modal, the
// sound-control page's twin. Each opening waits, its editing controls
// disabled, for an answer of its own modes; a mode chosen reads step 1 of
// that sequence, a step chosen goes out as the record itself.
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
