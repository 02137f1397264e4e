#include "movinghead/moving_head_scene_dialog.h"

#include "display/pages.h"
#include "res/dialogs/moving_head_scene_dialog.h"

Dialog8::Dialog8() : Dialog(res::kMovingHeadSceneDialogTemplate) { RegisterPage(res::moving_head_scene_dialog::kDialogId, this); }
