// Records the message boxes shown while it lives and answers them, on
// whatever thread shows them. On destruction the previous behaviour comes
// back: the enclosing recorder, or failing the test on any box.
#pragma once
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

#include "platform/message_box.h"

namespace testsupport {

// What the common test main installs: a box nobody expected fails the test.
void FailOnUnexpectedMessageBox();

class MessageBoxRecorder {
public:
    explicit MessageBoxRecorder(int reply = platform::IDOK);
    ~MessageBoxRecorder();
    MessageBoxRecorder(const MessageBoxRecorder&) = delete;
    MessageBoxRecorder& operator=(const MessageBoxRecorder&) = delete;

    // Answer for every box once the queued answers are used up.
    void SetReply(int reply);
    // Answers for the next boxes, in order.
    void QueueReply(int reply);

    std::vector<platform::MessageBoxRecord> Records() const;
    std::vector<std::string> Texts() const;
    std::size_t Count() const;
    void Clear();

    // Whether box i was shown on the GUI thread.
    bool ShownOnGuiThread(std::size_t i) const;

    // Waits until at least count boxes were shown or ms pass. On the GUI
    // thread it runs the boxes handed over meanwhile.
    bool WaitForCount(std::size_t count, int ms = 5000) const;

private:
    int OnBox(const platform::MessageBoxRecord& record);
    void Install();

    mutable std::mutex mutex_;
    mutable std::condition_variable shown_;
    std::vector<platform::MessageBoxRecord> records_;
    std::vector<bool> onGui_;
    std::deque<int> queued_;
    int reply_;
};

}  // namespace testsupport
