#include "app/device_info_page.h"

#include "protocol/pages.h"
#include "res/dialogs/device_info_page.h"

Dialog11::Dialog11() : Dialog(res::kDeviceInfoPageTemplate) { RegisterPage(res::device_info_page::kDialogId, this); }
