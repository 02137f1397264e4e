// The virtual clock in manual mode, moved on by a thread of its own: long
// waits (the transfer watchdogs' ten seconds) pass at `rate` virtual ms per
// millisecond of real time.
#pragma once
#include <atomic>
#include <chrono>
#include <thread>

#include "platform/clock.h"

namespace testsupport {

class ClockPump {
public:
    explicit ClockPump(int rate) : rate_(rate) {
        platform::virtual_clock::Install(false);
        thread_ = std::thread([this] {
            while (!stop_.load()) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
                platform::virtual_clock::Advance(static_cast<std::uint32_t>(rate_.load()));
            }
        });
    }
    void SetRate(int rate) { rate_ = rate; }
    ~ClockPump() {
        stop_ = true;
        thread_.join();
        platform::virtual_clock::Uninstall();
    }
    ClockPump(const ClockPump&) = delete;
    ClockPump& operator=(const ClockPump&) = delete;

private:
    std::atomic<int> rate_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

}  // namespace testsupport
