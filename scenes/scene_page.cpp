#include "scenes/scene_page.h"

#include "display/pages.h"
#include "res/dialogs/scene_page.h"

Dialog1::Dialog1() : Dialog(res::kScenePageTemplate) { RegisterPage(res::scene_page::kDialogId, this); }
