// What the main window shows when a controller identifies itself: the
// connection, area and file controls by model, the central-control-only
// layout, and the model name.
#pragma once
#include "platform/types.h"

class CVantorDlg;

// The serial form (FD 08 C9), in one hand-over to the GUI thread. It also
// takes the model as the connected controller's device type and, for a
// central-control-only model, turns on central-only mode.
void ShowSerialIdentify(CVantorDlg& dlg, platform::Byte model);

// The network form (FD 0A C9): the model name beside the address row, and
// the model in the discovered row of the IP list's selected entry.
void ShowNetworkIdentify(CVantorDlg& dlg, platform::Byte model);
