#include "aircon/instructions_viewer.h"

#include "display/pages.h"
#include "res/dialogs/instructions_viewer.h"

CInstructDialog::CInstructDialog() : Dialog(res::kInstructionsViewerTemplate) { RegisterPage(res::instructions_viewer::kDialogId, this); }
