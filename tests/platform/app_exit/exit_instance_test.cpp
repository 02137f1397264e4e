// The application's exit, in a process of its own: RunApplication starts and
// shuts down the GUI once per process.
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>

#include "platform/dialog.h"
#include "platform/thread.h"

namespace {

// InitInstance leaves a worker that is handing a call over to the GUI thread
// when ExitInstance stops it: the stop must run that call, not wait for it.
class ExitingApp : public platform::App {
public:
    bool InitInstance() override {
        worker.Create([this] {
            while (platform::WorkerCheckpoint()) {
                {
                    std::lock_guard lk(mu);
                    handingOver = true;
                }
                cv.notify_all();
                platform::RunOnGuiThread([this] { ranOnGui = ranOnGui || platform::IsGuiThread(); });
            }
        });
        worker.Resume();
        std::unique_lock lk(mu);
        return cv.wait_for(lk, std::chrono::seconds(5), [this] { return handingOver; });
    }
    void ExitInstance() override {
        exitOnGui = platform::IsGuiThread();
        worker.Stop();
        stopped = true;
    }

    platform::WorkerThread worker;
    std::mutex mu;
    std::condition_variable cv;
    bool handingOver = false;
    std::atomic<bool> ranOnGui{false};
    bool exitOnGui = false;
    bool stopped = false;
};

TEST(ExitInstance, StopsAWorkerBlockedInAHandOverBeforeTheGuiGoes) {
    ::alarm(20);  // a deadlock fails the test instead of hanging it
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static char name[] = "exit_instance_test";
    char* argv[] = {name, nullptr};
    ExitingApp app;
    EXPECT_EQ(platform::RunApplication(1, argv, app), 0);
    ::alarm(0);
    EXPECT_TRUE(app.handingOver);
    EXPECT_TRUE(app.exitOnGui);
    EXPECT_TRUE(app.stopped);
    EXPECT_TRUE(app.ranOnGui) << "the pending hand-over ran on the GUI thread";
}

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
