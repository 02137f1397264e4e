#include "sound/cheer_boo_dialog.h"

#include "display/pages.h"
#include "res/dialogs/cheer_boo_dialog.h"

Dialog10::Dialog10() : Dialog(res::kCheerBooDialogTemplate) { RegisterPage(res::cheer_boo_dialog::kDialogId, this); }
