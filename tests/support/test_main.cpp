// Common main of every test executable: the GUI on the offscreen platform,
// programming errors fail the test, and a message box nobody expected fails
// it too instead of waiting for a person.
#include <gtest/gtest.h>

#include <string>

#include "link/workers.h"
#include "platform/dialog.h"
#include "platform/message_box.h"
#include "platform/testing.h"
#include "platform/thread.h"
#include "res/resources.h"
#include "tests/support/message_box_recorder.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    platform::InitGuiForTests(argc, argv);
    res::InitResources();
    platform::SetProgrammingErrorHandler([](std::string_view what) {
        ADD_FAILURE() << "programming error: " << what;
    });
    testsupport::FailOnUnexpectedMessageBox();
    platform::testing::SetGiveUpCheck([] { return ::testing::Test::HasFatalFailure(); });
    platform::SetOpenUrlHandler([](std::string_view url) {
        ADD_FAILURE() << "unexpected browser call: " << url;
    });
    const int result = RUN_ALL_TESTS();
    // The link's workers end before the objects they use are destroyed.
    for (platform::WorkerThread* w : {&g_SerialReceiveThread, &g_DiscoveryThread, &g_NetReceiveThread}) w->Stop();
    return result;
}
