#include "central/central_page.h"

#include "display/pages.h"
#include "res/dialogs/central_page.h"

Dialog4::Dialog4() : Dialog(res::kCentralPageTemplate) { RegisterPage(res::central_page::kDialogId, this); }
