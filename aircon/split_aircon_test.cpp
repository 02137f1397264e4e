#include "aircon/split_aircon_test.h"

#include "display/pages.h"
#include "res/dialogs/split_aircon_test_dialog.h"

CAirtestDialog::CAirtestDialog() : Dialog(res::kSplitAirconTestDialogTemplate) { RegisterPage(res::split_aircon_test_dialog::kDialogId, this); }
