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

// Errors that mean the device itself has gone (a USB adapter pulled), not
// that one call failed.
bool DeviceGone(int err) { return err == EIO || err == ENXIO || err == ENODEV || err == EPIPE; }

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
    // One Open or Close at a time, so two opens cannot both take the port.
    std::mutex lifeMutex;
    // Set when an operation found the device gone; cleared by Close.
    mutable std::atomic<bool> lost{false};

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
        bool Closing() const {
            std::lock_guard<std::mutex> lock(impl_.m);
            return impl_.closing;
        }
        void MarkLost() const { impl_.lost = true; }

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

    static bool ReadTermios2(int fd, KernelTermios2* t) { return ::ioctl(fd, kTcGets2, t) == 0; }

    // Applies the rate; 0 when the device took it (within a UART's
    // tolerance), else the reason. *actual gets what the device reports.
    static int ApplyRate(int fd, int rate, int* actual) {
        KernelTermios2 t{};
        if (!ReadTermios2(fd, &t)) return errno;
        t.c_cflag &= ~(kCBaud | kCIBaud);
        t.c_cflag |= RateCode(rate);
        t.c_ispeed = static_cast<speed_t>(rate);
        t.c_ospeed = static_cast<speed_t>(rate);
        if (::ioctl(fd, kTcSets2, &t) != 0) return errno;
        // Read back what the device took: a driver may round or keep its old rate.
        KernelTermios2 back{};
        *actual = ReadTermios2(fd, &back) ? static_cast<int>(back.c_ospeed) : rate;
        // A UART's rate error up to about 2% still frames correctly.
        return std::abs(*actual - rate) * 50 <= rate ? 0 : EINVAL;
    }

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
    std::lock_guard<std::mutex> life(impl_->lifeMutex);
    auto fail = [&](int err, int fd) {
        if (fd >= 0) {
            ::ioctl(fd, TIOCNXCL);
            ::close(fd);
        }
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
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int err = errno;
        return fail(err == EWOULDBLOCK ? EBUSY : err, fd);
    }
    if (::ioctl(fd, TIOCEXCL) != 0) return fail(errno, fd);

    ::cfmakeraw(&tio);
    tio.c_cflag &= ~(CSIZE | PARENB | CSTOPB | CRTSCTS);
    tio.c_cflag |= CS8 | CLOCAL | CREAD;
    tio.c_iflag &= ~(IXON | IXOFF | IXANY);
    tio.c_cc[VMIN] = 0;
    tio.c_cc[VTIME] = 0;
    if (::tcsetattr(fd, TCSANOW, &tio) != 0) return fail(errno, fd);
    int actual = 0;
    if (int err = Impl::ApplyRate(fd, 9600, &actual)) return fail(err, fd);
    ::tcflush(fd, TCIOFLUSH);

    int wake = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (wake < 0) return fail(errno, fd);

    {
        std::lock_guard<std::mutex> lock(impl_->writeMutex);
        impl_->txDoneAt = Clock::now();
        impl_->baud = actual;
    }
    std::lock_guard<std::mutex> lock(impl_->m);
    impl_->lost = false;
    impl_->fd = fd;
    impl_->wakeFd = wake;
    return true;
}

void SerialPort::Close() {
    std::lock_guard<std::mutex> life(impl_->lifeMutex);
    std::unique_lock<std::mutex> lock(impl_->m);
    if (impl_->fd < 0) return;
    impl_->closing = true;
    std::uint64_t one = 1;
    [[maybe_unused]] auto w = ::write(impl_->wakeFd, &one, sizeof one);
    // The users, woken, leave within moments; the descriptor stays ours
    // until the last has.
    impl_->cv.wait(lock, [&] { return impl_->inFlight == 0; });
    // Clear the exclusive flag: the tty outlives this descriptor when
    // someone else holds it open, and would refuse our next open.
    ::ioctl(impl_->fd, TIOCNXCL);
    ::close(impl_->fd);
    ::close(impl_->wakeFd);
    impl_->fd = -1;
    impl_->wakeFd = -1;
    impl_->baud = 0;
    impl_->lost = false;
    impl_->closing = false;
}

bool SerialPort::IsLost() const { return impl_->lost.load(); }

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
    int actual = 0;
    const int err = Impl::ApplyRate(use.fd(), rate, &actual);
    if (actual > 0) impl_->baud = actual;
    if (DeviceGone(err)) use.MarkLost();
    return err == 0;
}

int SerialPort::BaudRate() const {
    Impl::Use use(*impl_);
    if (!use) return 0;
    return impl_->baud;
}

bool SerialPort::QueueCounts(std::size_t* in, std::size_t* out) const {
    Impl::Use use(*impl_);
    if (!use) return false;
    // The counts of a gone device still read as numbers; its hang-up shows.
    pollfd p{use.fd(), 0, 0};
    if (::poll(&p, 1, 0) > 0 && (p.revents & (POLLHUP | POLLERR | POLLNVAL))) {
        use.MarkLost();
        return false;
    }
    int nin = 0;
    int nout = 0;
    if (::ioctl(use.fd(), FIONREAD, &nin) != 0 || ::ioctl(use.fd(), TIOCOUTQ, &nout) != 0) {
        if (DeviceGone(errno)) use.MarkLost();
        return false;
    }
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

namespace {
std::atomic<std::uint64_t> g_bytesWritten{0};
}  // namespace

std::uint64_t SerialBytesWritten() { return g_bytesWritten.load(); }

int SerialPort::Write(const std::uint8_t* data, std::size_t len, int timeoutMs) {
    if (len == 0 || data == nullptr) return 0;
    Impl::Use use(*impl_);
    if (!use) return 0;
    const auto deadline = Clock::now() + std::chrono::milliseconds(std::max(timeoutMs, 0));
    // Held for the whole write: the next write starts when this one is done.
    std::lock_guard<std::mutex> wlock(impl_->writeMutex);
    if (use.Closing()) return 0;  // closed while waiting for the other write

    // The kernel may take part of the buffer; the rest goes as room frees
    // up, within the same bound.
    std::size_t done = 0;
    while (done < len) {
        const ssize_t n = ::write(use.fd(), data + done, len - done);
        const int err = n < 0 ? errno : 0;
        if (n > 0) {
            done += static_cast<std::size_t>(n);
            g_bytesWritten.fetch_add(static_cast<std::uint64_t>(n));
            const int rate = std::max(impl_->baud.load(), 1);
            const auto wire = std::chrono::microseconds(static_cast<long long>(n) * 10 * 1000000 / rate);
            impl_->txDoneAt = std::max(impl_->txDoneAt, Clock::now()) + wire;
            continue;
        }
        if (err == EINTR) continue;
        if (n < 0 && err != EAGAIN) {
            if (DeviceGone(err)) use.MarkLost();
            return 0;
        }
        if (Clock::now() >= deadline) return 0;
        const int ev = Impl::PollPort(use, POLLOUT, deadline);
        if (ev <= 0) return 0;
        if (ev & (POLLERR | POLLHUP | POLLNVAL)) {
            use.MarkLost();
            return 0;
        }
    }
    return static_cast<int>(len);
}

int SerialPort::Read(std::uint8_t* buf, std::size_t max, int timeoutMs) {
    if (buf == nullptr || max == 0) return 0;
    Impl::Use use(*impl_);
    if (!use) return 0;
    const auto deadline = Clock::now() + std::chrono::milliseconds(std::max(timeoutMs, 0));
    for (;;) {
        const int ev = Impl::PollPort(use, POLLIN, deadline);
        if (ev <= 0) return 0;
        if (ev & POLLIN) {
            const ssize_t n = ::read(use.fd(), buf, max);
            const int err = n < 0 ? errno : 0;
            if (n > 0) return static_cast<int>(n);
            if (err == EAGAIN || err == EINTR) continue;
        }
        // Hang-up, error or end of file: the device has gone.
        use.MarkLost();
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
    if (ev & (POLLHUP | POLLERR | POLLNVAL)) use.MarkLost();
    Impl::SleepOut(use, deadline);
    return false;
}

}  // namespace platform
