#include "sound/sound_page.h"

#include "display/pages.h"
#include "res/dialogs/sound_page.h"

Dialog3::Dialog3() : Dialog(res::kSoundPageTemplate) { RegisterPage(res::sound_page::kDialogId, this); }
