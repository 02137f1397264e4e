// Placeholder until the reply parser is written.
#include "app/vantor_dlg.h"

void CVantorDlg::ParseDeviceReply() {}
