// Answers the file dialogs shown while it lives, in order, and records what
// they asked; a dialog with no answer left is cancelled.
#pragma once
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/message_box.h"

namespace testsupport {

class FileDialogAnswerer {
public:
    FileDialogAnswerer() {
        platform::SetFileDialogHandler([this](const platform::FileDialogRequest& r) -> std::optional<std::string> {
            std::lock_guard lock(mu_);
            requests_.push_back(r);
            if (answers_.empty()) return std::nullopt;
            auto a = answers_.front();
            answers_.pop_front();
            return a;
        });
    }
    ~FileDialogAnswerer() { platform::SetFileDialogHandler(nullptr); }
    FileDialogAnswerer(const FileDialogAnswerer&) = delete;
    FileDialogAnswerer& operator=(const FileDialogAnswerer&) = delete;

    // The next dialog chooses path (nothing: cancel).
    void Answer(std::optional<std::string> path) {
        std::lock_guard lock(mu_);
        answers_.push_back(std::move(path));
    }
    std::vector<platform::FileDialogRequest> Requests() const {
        std::lock_guard lock(mu_);
        return requests_;
    }

private:
    mutable std::mutex mu_;
    std::deque<std::optional<std::string>> answers_;
    std::vector<platform::FileDialogRequest> requests_;
};

}  // namespace testsupport
