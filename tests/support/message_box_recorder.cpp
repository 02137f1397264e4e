/*
 * Gives each test a stack of live recorders. The constructor pushes itself and installs its own
 * handler, so boxes go to the innermost recorder. The destructor removes it and reinstalls the
 * recorder below, or the failing handler once the stack is empty. OnBox runs on whichever thread
 * shows the box: it records the box and pops a queued reply or uses the default, then wakes
 * WaitForCount. All recorder state is guarded by mutex_.
 */
#include "tests/support/message_box_recorder.h"

#include <gtest/gtest.h>

#include "platform/testing.h"
#include "platform/thread.h"

#include <algorithm>
#include <chrono>

namespace testsupport {

namespace {
// Live recorders, innermost last; only the innermost gets the boxes.
std::mutex g_stackMutex;
std::vector<MessageBoxRecorder*> g_stack;
}  // namespace

void FailOnUnexpectedMessageBox() {
    // Returning IDOK lets the code under test go on after the failure is reported.
    platform::SetMessageBoxHandler([](const platform::MessageBoxRecord& r) {
        ADD_FAILURE() << "unexpected message box: " << r.text;
        return platform::IDOK;
    });
}

MessageBoxRecorder::MessageBoxRecorder(int reply) : reply_(reply) {
    std::lock_guard<std::mutex> lock(g_stackMutex);
    g_stack.push_back(this);
    Install();
}

MessageBoxRecorder::~MessageBoxRecorder() {
    std::lock_guard<std::mutex> lock(g_stackMutex);
    // Erasing by value rather than popping the back also copes with a recorder destroyed out of
    // nesting order.
    g_stack.erase(std::remove(g_stack.begin(), g_stack.end(), this), g_stack.end());
    if (g_stack.empty())
        FailOnUnexpectedMessageBox();
    else
        g_stack.back()->Install();
}

void MessageBoxRecorder::Install() {
    // The handler captures this, so it is valid only until the destructor installs another
    // handler.
    platform::SetMessageBoxHandler([this](const platform::MessageBoxRecord& r) { return OnBox(r); });
}

int MessageBoxRecorder::OnBox(const platform::MessageBoxRecord& record) {
    int answer;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        records_.push_back(record);
        // Kept in step with records_, so index i of both describes the same box.
        onGui_.push_back(platform::IsGuiThread());
        if (!queued_.empty()) {
            answer = queued_.front();
            queued_.pop_front();
        } else {
            answer = reply_;
        }
    }
    // Notified after the lock is released, so the woken waiter does not block at once on mutex_.
    shown_.notify_all();
    return answer;
}

void MessageBoxRecorder::SetReply(int reply) {
    std::lock_guard<std::mutex> lock(mutex_);
    reply_ = reply;
}

void MessageBoxRecorder::QueueReply(int reply) {
    std::lock_guard<std::mutex> lock(mutex_);
    queued_.push_back(reply);
}

std::vector<platform::MessageBoxRecord> MessageBoxRecorder::Records() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return records_;
}

std::vector<std::string> MessageBoxRecorder::Texts() const {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<std::string> texts;
    for (const auto& r : records_) texts.push_back(r.text);
    return texts;
}

std::size_t MessageBoxRecorder::Count() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return records_.size();
}

void MessageBoxRecorder::Clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    // Queued replies and the default reply are kept.
    records_.clear();
    onGui_.clear();
}

bool MessageBoxRecorder::ShownOnGuiThread(std::size_t i) const {
    std::lock_guard<std::mutex> lock(mutex_);
    // An index past the recorded boxes reads as false, not as an error.
    return i < onGui_.size() && onGui_[i];
}

bool MessageBoxRecorder::WaitForCount(std::size_t count, int ms) const {
    // On the GUI thread the boxes themselves are run there, so a blocking wait would never see
    // them. WaitUntil polls Count instead, and Count takes the lock on its own.
    if (platform::IsGuiThread()) return platform::testing::WaitUntil([&] { return Count() >= count; }, ms);
    std::unique_lock<std::mutex> lock(mutex_);
    return shown_.wait_for(lock, std::chrono::milliseconds(ms),
                           [&] { return records_.size() >= count; });
}

}  // namespace testsupport
