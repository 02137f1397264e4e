/*
 * Opens a master/slave pseudo-terminal pair and moves bytes through the master with deadlines.
 * Open closes any earlier pair, sets the master non-blocking and the slave raw, and then keeps
 * both descriptors and the slave's path. Read, ReadExactly and Write work only on the master, and
 * they return empty or false once it is closed. Each timed call turns its timeout into one
 * steady-clock deadline, so retries after EINTR or EAGAIN never stretch the total wait.
 */
#include "tests/support/pty_pair.h"

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

namespace testsupport {

namespace {

using Clock = std::chrono::steady_clock;

int RemainingMs(Clock::time_point deadline) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

}  // namespace

PtyPair::~PtyPair() {
    CloseSlave();
    CloseMaster();
}

bool PtyPair::Open() {
    CloseSlave();
    CloseMaster();
    int m = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (m < 0) return false;
    char name[128];
    // If any of these steps fails, the master is closed so that nothing leaks, and the members
    // keep their closed values.
    if (::grantpt(m) != 0 || ::unlockpt(m) != 0 || ::ptsname_r(m, name, sizeof name) != 0) {
        ::close(m);
        return false;
    }
    // A non-blocking master lets Write see EAGAIN when the buffer is full and wait with poll,
    // instead of blocking past its deadline.
    int flags = ::fcntl(m, F_GETFL);
    ::fcntl(m, F_SETFL, flags | O_NONBLOCK);
    int s = ::open(name, O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (s < 0) {
        ::close(m);
        return false;
    }
    // Raw mode stops echo, line editing and CR/LF translation, so bytes pass unchanged; if
    // tcgetattr fails, the slave keeps its default settings and Open still succeeds.
    termios tio{};
    if (::tcgetattr(s, &tio) == 0) {
        ::cfmakeraw(&tio);
        ::tcsetattr(s, TCSANOW, &tio);
    }
    // The members are set only after every step has succeeded.
    master_ = m;
    slave_ = s;
    slavePath_ = name;
    return true;
}

std::vector<std::uint8_t> PtyPair::Read(std::size_t max, int timeoutMs) {
    std::vector<std::uint8_t> out;
    if (master_ < 0 || max == 0) return out;
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        pollfd p{master_, POLLIN, 0};
        int r = ::poll(&p, 1, RemainingMs(deadline));
        // EINTR polls again with whatever time is left.
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) return out;
        if (!(p.revents & POLLIN)) {
            // Hang-up (no slave open): wait out the time so a polling loop
            // does not spin.
            ::poll(nullptr, 0, RemainingMs(deadline));
            return out;
        }
        // The buffer is sized to max and then shrunk to what read returned; with max 64 and 10
        // bytes waiting, the result has 10 elements.
        out.resize(max);
        ssize_t n = ::read(master_, out.data(), max);
        if (n > 0) {
            out.resize(static_cast<std::size_t>(n));
            return out;
        }
        out.clear();
        // EOF (n == 0) or any other error returns empty at once.
        if (n < 0 && (errno == EAGAIN || errno == EINTR) && RemainingMs(deadline) > 0) continue;
        return out;
    }
}

std::vector<std::uint8_t> PtyPair::ReadExactly(std::size_t n, int timeoutMs) {
    std::vector<std::uint8_t> out;
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    while (out.size() < n) {
        int left = RemainingMs(deadline);
        if (left == 0) break;
        // Each part asks only for the bytes still missing, so the result never exceeds n; with n =
        // 48 and a first part of 20, the next request is for 28.
        auto part = Read(n - out.size(), left);
        // An empty part means Read timed out or hung up, so what has come so far is returned.
        if (part.empty()) break;
        out.insert(out.end(), part.begin(), part.end());
    }
    return out;
}

bool PtyPair::Write(const std::uint8_t* data, std::size_t len, int timeoutMs) {
    if (master_ < 0) return false;
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    std::size_t done = 0;
    while (done < len) {
        // write may take fewer bytes than offered; the loop resumes from done.
        ssize_t n = ::write(master_, data + done, len - done);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno != EAGAIN) return false;
        // On EAGAIN or a zero write, wait for room within the remaining time; a timeout returns
        // false with part of the data already sent.
        pollfd p{master_, POLLOUT, 0};
        int left = RemainingMs(deadline);
        if (left == 0 || ::poll(&p, 1, left) <= 0) return false;
    }
    return true;
}

// Resetting to -1 makes repeated calls and the destructor harmless.
void PtyPair::CloseMaster() {
    if (master_ >= 0) ::close(master_);
    master_ = -1;
}

void PtyPair::CloseSlave() {
    if (slave_ >= 0) ::close(slave_);
    slave_ = -1;
}

}  // namespace testsupport
