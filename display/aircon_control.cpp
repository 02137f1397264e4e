#include "display/aircon_control.h"

#include "display/pages.h"
#include "platform/thread.h"

AirConditionerControl g_AirConditionerControl;
bool g_AcFirstStatusDone = false;

namespace {
constexpr int kAirconPage = 130;

// In one hand-over when called off the GUI thread.
void SetEnabled(std::initializer_list<int> ids, bool enable) {
    platform::RunOnGuiThread([&] {
        for (int id : ids) PageItem(kAirconPage, id).Enable(enable);
    });
}
}  // namespace

void AirConditionerControl::DisableAcControls() {
    SetEnabled({1369, 1370, 1051, 1052, 1053, 1054, 1055, 1056, 1057, 1058, 1059, 1060, 1449, 1450, 1457, 1600,
                1368, 1010, 1049, 1050, 1448, 1447},
               false);
}

void AirConditionerControl::EnableAcControls() {
    SetEnabled({1369, 1370, 1051, 1052, 1053, 1054, 1055, 1056, 1057, 1058, 1059, 1060, 1449, 1450, 1451, 1452,
                1457, 1599, 1600, 1368, 1010, 1049, 1050, 1448, 1447, 1453, 1456, 1455, 1454},
               true);
}
