#include "platform/dialog.h"
#include "res/resources.h"

namespace {
// Until the main window exists: an empty dialog with the tool's title.
const platform::DialogTemplate kStartTemplate{
    102, "VantorV1.8.0", 300, 200, "宋体", 9,
    platform::dlgstyle::kCaption | platform::dlgstyle::kSysMenu, {}};

class StartDialog : public platform::Dialog {
public:
    StartDialog() : Dialog(kStartTemplate) {}
};

class StartApp : public platform::App {
public:
    bool InitInstance() override {
        res::InitResources();
        StartDialog dlg;
        dlg.DoModal();
        return false;
    }
};
}  // namespace

int main(int argc, char** argv) {
    StartApp app;
    return platform::RunApplication(argc, argv, app);
}
