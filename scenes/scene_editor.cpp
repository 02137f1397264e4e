#include "scenes/scene_editor.h"

#include "display/pages.h"
#include "res/dialogs/scene_editor.h"

Dialog6::Dialog6() : Dialog(res::kSceneEditorTemplate) { RegisterPage(res::scene_editor::kDialogId, this); }
