#include "aircon/aircon_page.h"

#include "display/pages.h"
#include "res/dialogs/aircon_page.h"

Dialog2::Dialog2() : Dialog(res::kAirconPageTemplate) { RegisterPage(res::aircon_page::kDialogId, this); }
