#include "display/center_control.h"

#include "display/pages.h"
#include "platform/thread.h"

CCenterControl g_CenterControl;

namespace {
constexpr int kCentralPage = 132;

// The boxes the user can edit: infrared code, wall panel 1, uplink, downlink.
constexpr int kCodeBoxes[] = {
    1174, 1181, 1156, 1166,                                            // row 1
    1175, 1182, 1005, 1167, 1188,                                      // row 2
    1179, 1186, 1164, 1171, 1192, 1199, 1206, 1213, 1220, 1228, 1229, 1230,  // row 6
    1180, 1187, 1165, 1172, 1193, 1200, 1207, 1214, 1221, 1225, 1226, 1227,  // row 7
};

// In one hand-over when called off the GUI thread.
void SetEnabled(bool enable) {
    platform::RunOnGuiThread([enable] {
        for (int id : kCodeBoxes) PageItem(kCentralPage, id).Enable(enable);
    });
}
}  // namespace

void CCenterControl::DisableCodeBoxes() { SetEnabled(false); }
void CCenterControl::EnableCodeBoxes() { SetEnabled(true); }
