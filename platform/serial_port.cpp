#include "platform/serial_port.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>

namespace platform {

namespace {

using Clock = std::chrono::steady_clock;

// The kernel's termios2, which carries the rate as a number (BOTHER) so that
// 14400 and 56000 need no B-constant. Declared here because <asm/termbits.h>
// clashes with glibc's <termios.h>; the layout is the kernel's (NCCS 19).
struct KernelTermios2 {
    tcflag_t c_iflag;
    tcflag_t c_oflag;
    tcflag_t c_cflag;
    tcflag_t c_lflag;
    cc_t c_line;
    cc_t c_cc[19];
    speed_t c_ispeed;
    speed_t c_ospeed;
};
static_assert(sizeof(KernelTermios2) == 44, "kernel termios2 layout");

const unsigned long kTcGets2 = _IOR('T', 0x2A, KernelTermios2);
const unsigned long kTcSets2 = _IOW('T', 0x2B, KernelTermios2);
constexpr tcflag_t kCBaud = 0010017;
constexpr tcflag_t kBOther = 0010000;
constexpr tcflag_t kCIBaud = kCBaud << 16;  // input rate bits; zero: same as output

// Time the kernel may still need after the computed wire time before its
// output queue reports empty.
constexpr auto kDrainSlack = std::chrono::milliseconds(50);

// Rates with a B-constant go by it, so drivers that know only those work;
// the rest by number.
tcflag_t RateCode(int rate) {
    switch (rate) {
    case 1200: return B1200;
    case 2400: return B2400;
    case 4800: return B4800;
    case 9600: return B9600;
    case 19200: return B19200;
    case 38400: return B38400;
    case 57600: return B57600;
    case 115200: return B115200;
    case 230400: return B230400;
    default: return kBOther;
    }
}

std::string ErrnoText(int err) { return std::strerror(err); }

int RemainingMs(Clock::time_point deadline) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) return 0;
    return static_cast<int>(left);
}

}  // namespace

struct SerialPort::Impl {
    // The descriptor is guarded so that Close never closes it (and the number
    // is never reused by another open) while an operation is still using it:
    // operations register as in flight, Close waits for them to leave.
    mutable std::mutex m;
    mutable std::condition_variable cv;
    int fd = -1;
    int wakeFd = -1;  // eventfd: Close wakes waiting reads and writes at once
    bool closing = false;
    mutable int inFlight = 0;

    // Serialises writes, rate changes and the transmit drain.
    std::mutex writeMutex;
    Clock::time_point txDoneAt{};  // when the last written byte will have left
    std::atomic<int> baud{0};

    // A registered use of the descriptor; empty when the port is closed.
    class Use {
    public:
        explicit Use(const Impl& impl) : impl_(impl) {
            std::lock_guard<std::mutex> lock(impl_.m);
            if (impl_.fd >= 0 && !impl_.closing) {
                fd_ = impl_.fd;
                wakeFd_ = impl_.wakeFd;
                ++impl_.inFlight;
            }
        }
        ~Use() {
            if (fd_ < 0) return;
            std::lock_guard<std::mutex> lock(impl_.m);
            if (--impl_.inFlight == 0) impl_.cv.notify_all();
        }
        Use(const Use&) = delete;
        Use& operator=(const Use&) = delete;
        explicit operator bool() const { return fd_ >= 0; }
        int fd() const { return fd_; }
        int wakeFd() const { return wakeFd_; }

    private:
        const Impl& impl_;
        int fd_ = -1;
        int wakeFd_ = -1;
    };

    // Polls the port for events until the deadline. Returns the port's
    // revents, 0 on timeout, -1 when woken by Close or on a poll failure.
    static int PollPort(const Use& use, short events, Clock::time_point deadline) {
        for (;;) {
            pollfd fds[2] = {{use.fd(), events, 0}, {use.wakeFd(), POLLIN, 0}};
            int r = ::poll(fds, 2, RemainingMs(deadline));
            if (r < 0) {
                if (errno == EINTR) continue;
                return -1;
            }
            if (fds[1].revents) return -1;
            if (r == 0) return 0;
            return fds[0].revents;
        }
    }

    // A device that has gone reports hang-up at once; waiting out the rest of
    // the caller's time keeps a polling loop from spinning.
    static void SleepOut(const Use& use, Clock::time_point deadline) {
        for (;;) {
            pollfd wake{use.wakeFd(), POLLIN, 0};
            int r = ::poll(&wake, 1, RemainingMs(deadline));
            if (r < 0 && errno == EINTR) continue;
            return;
        }
    }

    bool ReadTermios2(int fd, KernelTermios2* t) const { return ::ioctl(fd, kTcGets2, t) == 0; }

    // Waits until the output queue is empty and the wire time of what was
    // written has passed, never longer than that wire time plus a slack (a
    // plain tcdrain can wait forever on a stalled device). Call with
    // writeMutex held.
    void WaitTxDrained(const Use& use) {
        const auto doneAt = txDoneAt;
        const auto limit = doneAt + kDrainSlack;
        for (;;) {
            auto now = Clock::now();
            int out = 0;
            bool queued = ::ioctl(use.fd(), TIOCOUTQ, &out) == 0 && out > 0;
            if ((!queued && now >= doneAt) || now >= limit) return;
            auto until = queued ? std::min(limit, now + std::chrono::milliseconds(2)) : doneAt;
            pollfd wake{use.wakeFd(), POLLIN, 0};
            int ms = std::max(1, RemainingMs(until));
            if (::poll(&wake, 1, ms) > 0) return;  // closing
        }
    }
};

SerialPort::SerialPort() : impl_(std::make_unique<Impl>()) {}

SerialPort::~SerialPort() { Close(); }

bool SerialPort::Open(const std::string& path, std::string* reason) {
    auto fail = [&](int err, int fd) {
        if (fd >= 0) ::close(fd);
        if (reason) *reason = ErrnoText(err);
        return false;
    };
    {
        std::lock_guard<std::mutex> lock(impl_->m);
        if (impl_->fd >= 0) return fail(EBUSY, -1);
    }

    int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return fail(errno, -1);

    termios tio{};
    if (::tcgetattr(fd, &tio) != 0) return fail(errno, fd);
    // The root user passes TIOCEXCL, so the lock is what keeps a second
    // open of ours out.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) return fail(errno == EWOULDBLOCK ? EBUSY : errno, fd);
    if (::ioctl(fd, TIOCEXCL) != 0) return fail(errno, fd);

    ::cfmakeraw(&tio);
    tio.c_cflag &= ~(CSIZE | PARENB | CSTOPB | CRTSCTS);
    tio.c_cflag |= CS8 | CLOCAL | CREAD;
    tio.c_iflag &= ~(IXON | IXOFF | IXANY);
    tio.c_cc[VMIN] = 0;
    tio.c_cc[VTIME] = 0;
    if (::tcsetattr(fd, TCSANOW, &tio) != 0) {
        int err = errno;
        ::ioctl(fd, TIOCNXCL);
        return fail(err, fd);
    }

    int wake = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (wake < 0) {
        int err = errno;
        ::ioctl(fd, TIOCNXCL);
        return fail(err, fd);
    }

    {
        std::lock_guard<std::mutex> lock(impl_->m);
        impl_->fd = fd;
        impl_->wakeFd = wake;
    }
    {
        std::lock_guard<std::mutex> lock(impl_->writeMutex);
        impl_->txDoneAt = Clock::now();
    }
    if (!SetBaudRate(9600)) {
        int err = errno ? errno : EINVAL;
        Close();
        if (reason) *reason = ErrnoText(err);
        return false;
    }
    ::tcflush(fd, TCIOFLUSH);
    return true;
}

void SerialPort::Close() {
    std::unique_lock<std::mutex> lock(impl_->m);
    if (impl_->fd < 0 || impl_->closing) {
        // Closed already, or another thread is closing it: wait for that.
        impl_->cv.wait(lock, [&] { return !impl_->closing; });
        return;
    }
    impl_->closing = true;
    std::uint64_t one = 1;
    [[maybe_unused]] auto w = ::write(impl_->wakeFd, &one, sizeof one);
    impl_->cv.wait(lock, [&] { return impl_->inFlight == 0; });
    // Clear the exclusive flag: the tty outlives this descriptor when
    // someone else holds it open, and would refuse our next open.
    ::ioctl(impl_->fd, TIOCNXCL);
    ::close(impl_->fd);
    ::close(impl_->wakeFd);
    impl_->fd = -1;
    impl_->wakeFd = -1;
    impl_->baud = 0;
    impl_->closing = false;
    impl_->cv.notify_all();
}

bool SerialPort::IsOpen() const {
    std::lock_guard<std::mutex> lock(impl_->m);
    return impl_->fd >= 0 && !impl_->closing;
}

bool SerialPort::SetBaudRate(int rate) {
    if (rate <= 0) return false;
    Impl::Use use(*impl_);
    if (!use) return false;
    std::lock_guard<std::mutex> wlock(impl_->writeMutex);
    impl_->WaitTxDrained(use);

    KernelTermios2 t{};
    if (!impl_->ReadTermios2(use.fd(), &t)) return false;
    t.c_cflag &= ~(kCBaud | kCIBaud);
    t.c_cflag |= RateCode(rate);
    t.c_ispeed = static_cast<speed_t>(rate);
    t.c_ospeed = static_cast<speed_t>(rate);
    if (::ioctl(use.fd(), kTcSets2, &t) != 0) return false;

    // Read back what the device took: a driver may round or keep its old rate.
    KernelTermios2 back{};
    int actual = rate;
    if (impl_->ReadTermios2(use.fd(), &back)) actual = static_cast<int>(back.c_ospeed);
    impl_->baud = actual;
    // A UART's rate error up to about 2% still frames correctly.
    return std::abs(actual - rate) * 50 <= rate;
}

int SerialPort::BaudRate() const {
    Impl::Use use(*impl_);
    if (!use) return 0;
    return impl_->baud;
}

bool SerialPort::QueueCounts(std::size_t* in, std::size_t* out) const {
    Impl::Use use(*impl_);
    if (!use) return false;
    int nin = 0;
    int nout = 0;
    if (::ioctl(use.fd(), FIONREAD, &nin) != 0) return false;
    if (::ioctl(use.fd(), TIOCOUTQ, &nout) != 0) return false;
    if (in) *in = static_cast<std::size_t>(std::max(nin, 0));
    if (out) *out = static_cast<std::size_t>(std::max(nout, 0));
    return true;
}

void SerialPort::PurgeRx() {
    Impl::Use use(*impl_);
    if (!use) return;
    ::tcflush(use.fd(), TCIFLUSH);
}

void SerialPort::PurgeTx() {
    // Flushing the output queue would cut frames the caller has just
    // written (write() returns before the bytes leave), so only wait.
    Impl::Use use(*impl_);
    if (!use) return;
    std::lock_guard<std::mutex> wlock(impl_->writeMutex);
    impl_->WaitTxDrained(use);
}

int SerialPort::Write(const std::uint8_t* data, std::size_t len, int timeoutMs) {
    if (len == 0 || data == nullptr) return 0;
    Impl::Use use(*impl_);
    if (!use) return 0;
    const auto deadline = Clock::now() + std::chrono::milliseconds(std::max(timeoutMs, 0));
    // Held for the whole write: the next write starts when this one is done.
    std::lock_guard<std::mutex> wlock(impl_->writeMutex);

    std::size_t done = 0;
    while (done < len) {
        ssize_t n = ::write(use.fd(), data + done, len - done);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
            const int rate = std::max(impl_->baud.load(), 1);
            const auto wire = std::chrono::microseconds(static_cast<long long>(n) * 10 * 1000000 / rate);
            impl_->txDoneAt = std::max(impl_->txDoneAt, Clock::now()) + wire;
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno != EAGAIN) return 0;
        if (Clock::now() >= deadline) return 0;
        int ev = Impl::PollPort(use, POLLOUT, deadline);
        if (ev < 0 || ev == 0) return 0;
        if (ev & (POLLERR | POLLHUP | POLLNVAL)) return 0;
    }
    return static_cast<int>(len);
}

int SerialPort::Read(std::uint8_t* buf, std::size_t max, int timeoutMs) {
    if (buf == nullptr || max == 0) return 0;
    Impl::Use use(*impl_);
    if (!use) return 0;
    const auto deadline = Clock::now() + std::chrono::milliseconds(std::max(timeoutMs, 0));
    for (;;) {
        int ev = Impl::PollPort(use, POLLIN, deadline);
        if (ev <= 0) return 0;
        if (ev & POLLIN) {
            ssize_t n = ::read(use.fd(), buf, max);
            if (n > 0) return static_cast<int>(n);
            if (n < 0 && (errno == EAGAIN || errno == EINTR)) continue;
        }
        // Hang-up, error or end of file: the device has gone.
        Impl::SleepOut(use, deadline);
        return 0;
    }
}

bool SerialPort::WaitReadable(int timeoutMs) {
    Impl::Use use(*impl_);
    if (!use) return false;
    const auto deadline = Clock::now() + std::chrono::milliseconds(std::max(timeoutMs, 0));
    int ev = Impl::PollPort(use, POLLIN, deadline);
    if (ev <= 0) return false;
    int avail = 0;
    if ((ev & POLLIN) && ::ioctl(use.fd(), FIONREAD, &avail) == 0 && avail > 0) return true;
    Impl::SleepOut(use, deadline);
    return false;
}

}  // namespace platform
