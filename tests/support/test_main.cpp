// Common main of every test executable: the GUI on the offscreen platform,
// programming errors fail the test, and a message box nobody expected fails
// it too instead of waiting for a person.
#include <gtest/gtest.h>

#include <string>

#include "platform/dialog.h"
#include "platform/message_box.h"
#include "platform/testing.h"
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
    return RUN_ALL_TESTS();
}
