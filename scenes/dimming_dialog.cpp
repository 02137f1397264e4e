#include "scenes/dimming_dialog.h"

#include "display/pages.h"
#include "res/dialogs/dimming_dialog.h"

Dialog5::Dialog5() : Dialog(res::kDimmingDialogTemplate) { RegisterPage(res::dimming_dialog::kDialogId, this); }
