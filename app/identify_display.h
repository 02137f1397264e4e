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

// The network form (FD 0A C9) of the controller addressed: the model in its
// discovered row, its name beside the address row and its model as the
// device type. Returns whether it still came from the controller addressed.
// In one hand-over too.
bool ShowNetworkIdentify(CVantorDlg& dlg, platform::Byte model);
// Another listed controller's network identify answer: its model names its
// row and restricts no page. In one hand-over.
void ShowListedIdentify(int row, platform::Byte model);
