#include "tests/support/driven_net.h"

#include <gtest/gtest.h>
#include <poll.h>

#include <algorithm>
#include <chrono>

#include "link/com_link.h"
#include "link/net_workers.h"
#include "platform/clock.h"
#include "platform/testing.h"
#include "tests/support/settled_run.h"
#include "tests/support/emulator.h"

namespace testsupport {

namespace vc = platform::virtual_clock;

namespace {

constexpr int kSettleMs = 30000;
// The receive worker's pause between passes.
constexpr std::uint32_t kPassMs = 5;

bool Readable(int fd) {
    if (fd < 0) return false;
    pollfd p{fd, POLLIN, 0};
    return ::poll(&p, 1, 0) > 0 && (p.revents & POLLIN) != 0;
}

}  // namespace

DrivenNet::DrivenNet()
    : toolSent_(g_SendSocket.DatagramsSent()),
      handled_(UdpEmulator::FramesHandled()),
      toDiscovery_(UdpEmulator::SentTo(8090)),
      discoveryRead_(g_DiscoverySocket.DatagramsRead()),
      discoveryHandled_(DiscoveryAnswersHandled()),
      toData_(UdpEmulator::SentTo(8091)),
      dataRead_(g_DataSocket.DatagramsRead()) {
    background_ = std::thread([this] { Background(); });
}

DrivenNet::~DrivenNet() {
    stop_ = true;
    background_.join();
}

void DrivenNet::Background() {
    // Only while the GUI thread sleeps on the clock, and only up to the end
    // of that sleep: a handler's pause takes its own time, nothing more.
    while (!stop_.load()) {
        std::this_thread::sleep_for(std::chrono::microseconds(200));
        std::uint32_t guiWake = 0;
        vc::Quiet(&guiWake);
        // The GUI thread's sleep is one sleeper: the receive worker must be
        // asleep too.
        if (guiWake == 0 || vc::Sleepers() < 2 || !Quiet()) continue;
        Step(guiWake);
    }
}

std::uint32_t DrivenNet::Now() const { return vc::Now(); }

bool DrivenNet::Quiet() const {
    if (vc::Sleepers() < 1) return false;
    // A broadcast probe goes from a socket of its own: counted apart.
    if (UdpEmulator::ProbesUnanswered() > 0) return false;
    if (UdpEmulator::AnswersDueBy(vc::Now())) return false;
    if (UdpEmulator::FramesHandled() - handled_ < g_SendSocket.DatagramsSent() - toolSent_) return false;
    if (g_DiscoverySocket.DatagramsRead() - discoveryRead_ < UdpEmulator::SentTo(8090) - toDiscovery_) return false;
    // An answer read is listed and greeted before the clock moves on: the
    // worker handling it does not sleep on the clock.
    if (DiscoveryAnswersHandled() - discoveryHandled_ < g_DiscoverySocket.DatagramsRead() - discoveryRead_) return false;
    const std::uint64_t unread = (UdpEmulator::SentTo(8091) - toData_) - (g_DataSocket.DatagramsRead() - dataRead_);
    return static_cast<std::int64_t>(unread) <= 0 || Readable(g_DataSocket.Fd());
}

bool DrivenNet::Settle() {
    if (platform::testing::WaitUntil([this] { return Quiet(); }, kSettleMs)) return true;
    ADD_FAILURE() << "the network never settled at virtual " << Now() << ": " << vc::Sleepers()
                  << " sleeper(s), tool sent " << g_SendSocket.DatagramsSent() - toolSent_ << " / handled "
                  << UdpEmulator::FramesHandled() - handled_ << ", to 8090 " << UdpEmulator::SentTo(8090) - toDiscovery_
                  << " / read " << g_DiscoverySocket.DatagramsRead() - discoveryRead_ << ", to 8091 "
                  << UdpEmulator::SentTo(8091) - toData_ << " / read " << g_DataSocket.DatagramsRead() - dataRead_;
    return false;
}

void DrivenNet::Step(std::uint32_t limit) {
    std::lock_guard lock(stepMu_);
    const std::uint32_t now = Now();
    if (now >= limit) return;
    std::uint32_t next = std::min(limit, now + kPassMs);
    std::uint32_t at = 0;
    if (vc::NextWake(&at)) next = std::min(next, at);
    if (next > now) vc::Advance(next - now);
}

bool DrivenNet::RunUntil(const std::function<bool()>& pred, std::uint32_t virtualMs, const char* what) {
    return RunSettledUntil([this] { return Settle(); }, [this](std::uint32_t limit) { Step(limit); }, pred, virtualMs,
                           what);
}

void DrivenNet::RunFor(std::uint32_t ms) {
    const std::uint32_t limit = Now() + ms;
    while (Now() < limit) {
        if (!Settle()) {
            vc::Advance(limit - Now());
            return;
        }
        Step(limit);
    }
    Settle();
}

void DrivenNet::ForgetDropped() {
    toDiscovery_ = UdpEmulator::SentTo(8090);
    discoveryRead_ = g_DiscoverySocket.DatagramsRead();
    discoveryHandled_ = DiscoveryAnswersHandled();
}

}  // namespace testsupport
