#include "app/settings_page.h"

#include "protocol/pages.h"
#include "res/dialogs/settings_page.h"

CStaticSetDialog::CStaticSetDialog() : Dialog(res::kSettingsPageTemplate) { RegisterPage(res::settings_page::kDialogId, this); }
