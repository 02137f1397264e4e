// Saving and loading one moving-head programme as a file: the handlers of
// the two moving-head dialogs' file buttons, which start a block transfer.
#include "movinghead/moving_head_scene_dialog.h"
#include "movinghead/moving_head_sound_dialog.h"

void Dialog8::OnBnClickedSaveModeFile() {}
void Dialog8::OnBnClickedLoadModeFile() {}
void Dialog9::OnBnClickedSaveModeFile() {}
void Dialog9::OnBnClickedLoadModeFile() {}
