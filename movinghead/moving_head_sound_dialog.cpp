#include "movinghead/moving_head_sound_dialog.h"

#include "display/pages.h"
#include "res/dialogs/moving_head_sound_dialog.h"

Dialog9::Dialog9() : Dialog(res::kMovingHeadSoundDialogTemplate) { RegisterPage(res::moving_head_sound_dialog::kDialogId, this); }
