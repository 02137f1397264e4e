#include "central/amplifier_codes_dialog.h"

#include "display/pages.h"
#include "res/dialogs/amplifier_codes_dialog.h"

Dialog7::Dialog7() : Dialog(res::kAmplifierCodesDialogTemplate) { RegisterPage(res::amplifier_codes_dialog::kDialogId, this); }
