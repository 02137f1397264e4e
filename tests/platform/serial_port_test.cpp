/*
 * Tests the serial port wrapper against a pseudo-terminal pair: the port opens the pty slave, and
 * the test reads and writes the master side to check bytes on the wire, purges, line settings,
 * open errors, device loss and use from several threads. The SerialPortPty fixture opens the pair
 * and then the port, so each TEST_F starts with an open port at 9600 baud. Losing the device is
 * acted out by closing the master under the open port, and timing checks use the steady clock and
 * the thread's CPU usage. PortListTree builds a fake sysfs and /dev tree so ListSerialPorts can be
 * checked for which tty entries it keeps and in what order.
 */
#include "platform/serial_port.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <string>
#include <filesystem>
#include <functional>
#include <fstream>
#include <thread>
#include <vector>

#include "tests/support/pty_pair.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using Clock = std::chrono::steady_clock;
using platform::SerialPort;
using testsupport::PtyPair;

// duration_cast truncates, so 199.9 ms elapsed gives 199.
long long MsSince(Clock::time_point t) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - t).count();
}

// Polls pred until it holds or ms pass.
template <typename Pred>
bool WaitFor(Pred pred, int ms) {
    // The deadline is fixed once, and pred is checked before the deadline, so a pred that already
    // holds returns true even with ms of 0.
    const auto deadline = Clock::now() + std::chrono::milliseconds(ms);
    while (!pred()) {
        if (Clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// The pty must be open before the port, since the port opens its slave path; a fatal failure in
// SetUp keeps the test body from running.
class SerialPortPty : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(pty.Open());
        std::string reason;
        ASSERT_TRUE(port.Open(pty.SlavePath(), &reason)) << reason;
    }
    // Declared before port, so it is destroyed after it and the port closes while the slave still
    // exists.
    PtyPair pty;
    SerialPort port;
};

TEST_F(SerialPortPty, ExchangesBytesBothWays) {
    EXPECT_EQ(port.BaudRate(), 9600);
    const Bytes frame = {0xFA, 0x08, 0xC9, 0x00, 0x00, 0x00, 0x00, 0xCB};
    ASSERT_EQ(port.Write(frame.data(), frame.size(), 100), 8);
    EXPECT_EQ(pty.ReadExactly(8, 2000), frame);

    const Bytes reply = {0xFB, 0x08, 0x51, 0x01, 0x02, 0x03, 0x04, 0xB2};
    ASSERT_TRUE(pty.Write(reply));
    // The counts are polled after readability because the queue may not show all eight bytes at
    // once; out starts at 99 so a count left unwritten would show.
    ASSERT_TRUE(port.WaitReadable(2000));
    std::size_t in = 0, out = 99;
    ASSERT_TRUE(WaitFor([&] { return port.QueueCounts(&in, &out) && in == 8; }, 2000));
    EXPECT_EQ(out, 0u);

    std::uint8_t buf[64] = {};
    ASSERT_EQ(port.Read(buf, sizeof buf, 100), 8);
    EXPECT_EQ(Bytes(buf, buf + 8), reply);
    // With every byte consumed, both the wait and a short Read give up after their timeout instead
    // of blocking.
    EXPECT_FALSE(port.WaitReadable(10));
    EXPECT_EQ(port.Read(buf, sizeof buf, 10), 0);
}

TEST_F(SerialPortPty, PurgeRxDiscardsWhatArrived) {
    ASSERT_TRUE(pty.Write(Bytes{0x01, 0x02, 0x03}));
    ASSERT_TRUE(port.WaitReadable(2000));
    port.PurgeRx();
    // in starts at 99 so the check proves QueueCounts wrote it; out may be passed as nullptr.
    std::size_t in = 99;
    ASSERT_TRUE(port.QueueCounts(&in, nullptr));
    EXPECT_EQ(in, 0u);
    // A byte sent after the purge still arrives, so only what had come in before is discarded.
    ASSERT_TRUE(pty.Write(Bytes{0x04}));
    std::uint8_t b = 0;
    ASSERT_EQ(port.Read(&b, 1, 2000), 1);
    EXPECT_EQ(b, 0x04);
}

// Each frame followed by the transmit purge, as the senders do: none may be
// cut. A flush of the output queue here lost about half of them.
TEST_F(SerialPortPty, PurgeTxAfterEveryFrameLosesNothing) {
    ASSERT_TRUE(port.SetBaudRate(115200));
    Bytes expected;
    for (int i = 0; i < 200; ++i) {
        // The counter is split over two bytes, e.g. i = 300 gives 0x01, 0x2C, so every frame
        // differs and a lost or reordered one breaks the final comparison of 200 × 8 = 1600 bytes.
        const Bytes frame = {0xFA, 0x08, 0xC9, 0x00, 0x00, static_cast<std::uint8_t>(i >> 8),
                             static_cast<std::uint8_t>(i), 0xCB};
        ASSERT_EQ(port.Write(frame.data(), frame.size(), 100), 8) << "frame " << i;
        port.PurgeTx();
        expected.insert(expected.end(), frame.begin(), frame.end());
    }
    EXPECT_EQ(pty.ReadExactly(expected.size(), 5000), expected);
}

TEST_F(SerialPortPty, PurgeTxWaitsAtMostTheWireTime) {
    // 96 bytes at 4800 baud take 200 ms on the wire.
    ASSERT_TRUE(port.SetBaudRate(4800));
    const Bytes data(96, 0x55);
    const auto start = Clock::now();
    // At ten bits per byte, 96 × 10 / 4800 = 0.2 s; the lower bound shows PurgeTx let the bytes
    // drain, the upper one that it did not wait much past that.
    ASSERT_EQ(port.Write(data.data(), data.size(), 100), 96);
    port.PurgeTx();
    const auto ms = MsSince(start);
    EXPECT_GE(ms, 190);
    EXPECT_LT(ms, 1000);
    EXPECT_EQ(pty.ReadExactly(96, 2000), data);
}

TEST_F(SerialPortPty, BaudRatesIncludingNonStandardOnes) {
    struct Case {
        int rate;
        speed_t code;  // what an ordinary termios reader sees in the cflag
    };
    // Non-standard rates are expected to show the same code, not a standard one; the list ends at
    // 9600 so the checks after the loop show that rejected rates leave the rate as it was.
    const Case cases[] = {
        {4800, B4800},   {38400, B38400},    {115200, B115200}, {14400, 0010000},
        {56000, 0010000}, {19200, B19200},   {57600, B57600},   {9600, B9600},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rate);
        ASSERT_TRUE(port.SetBaudRate(c.rate));
        EXPECT_EQ(port.BaudRate(), c.rate);
        // Seen through a separate descriptor of the same terminal.
        int fd = ::open(pty.SlavePath().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        ASSERT_GE(fd, 0);
        termios tio{};
        ASSERT_EQ(::tcgetattr(fd, &tio), 0);
        ::close(fd);
        // Expects eight data bits, no parity, one stop bit, no hardware flow control, and raw
        // input without line editing, echo or signals.
        EXPECT_EQ(tio.c_cflag & CBAUD, c.code);
        EXPECT_EQ(tio.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
        EXPECT_EQ(tio.c_cflag & (PARENB | CSTOPB | CRTSCTS), 0u);
        EXPECT_EQ(tio.c_lflag & (ICANON | ECHO | ISIG), 0u);

        const Bytes frame = {0xFA, 0x08, 0xC9, 0x00, 0x00, 0x00, 0x00, 0xCB};
        ASSERT_EQ(port.Write(frame.data(), frame.size(), 100), 8);
        EXPECT_EQ(pty.ReadExactly(8, 2000), frame);
    }
    EXPECT_FALSE(port.SetBaudRate(0));
    EXPECT_FALSE(port.SetBaudRate(-9600));
    EXPECT_EQ(port.BaudRate(), 9600);
}

TEST_F(SerialPortPty, SecondOpenOfTheSamePortFailsUntilClosed) {
    SerialPort other;
    std::string reason;
    // The port is expected to take the device exclusively; the reason is the system's error text.
    EXPECT_FALSE(other.Open(pty.SlavePath(), &reason));
    EXPECT_EQ(reason, "Device or resource busy");
    EXPECT_FALSE(other.IsOpen());

    port.Close();
    EXPECT_TRUE(other.Open(pty.SlavePath(), &reason)) << reason;
}

// A pulled adapter: the pty master goes away under the open port.
TEST_F(SerialPortPty, DeviceGoneFailsWithoutSpinning) {
    pty.CloseMaster();
    const Bytes frame = {0xFA, 0x08, 0xC9, 0x00, 0x00, 0x00, 0x00, 0xCB};
    // With the master gone, a write reports nothing sent.
    EXPECT_EQ(port.Write(frame.data(), frame.size(), 100), 0);

    std::uint8_t buf[16];
    auto start = Clock::now();
    EXPECT_EQ(port.Read(buf, sizeof buf, 50), 0);
    // A lost device must still cost the caller its full timeout, here at least 40 of 50 ms, rather
    // than a tight loop of instant returns.
    EXPECT_GE(MsSince(start), 40);  // waited out its time instead of returning at once

    rusage before{}, after{};
    // RUSAGE_THREAD counts only this thread's CPU, so other threads do not disturb the measure.
    ASSERT_EQ(::getrusage(RUSAGE_THREAD, &before), 0);
    start = Clock::now();
    int calls = 0;
    while (MsSince(start) < 200) {
        EXPECT_FALSE(port.WaitReadable(20));
        ++calls;
    }
    const auto wallMs = MsSince(start);
    ASSERT_EQ(::getrusage(RUSAGE_THREAD, &after), 0);
    // User plus system time in microseconds.
    auto cpuUs = [](const rusage& r) {
        return (r.ru_utime.tv_sec + r.ru_stime.tv_sec) * 1000000LL + r.ru_utime.tv_usec + r.ru_stime.tv_usec;
    };
    const long long cpuMs = (cpuUs(after) - cpuUs(before)) / 1000;
    EXPECT_LT(cpuMs, wallMs / 4) << calls << " calls";
    // 200 ms of 20 ms waits is about 10 calls; more than 15 would mean waits returned early.
    EXPECT_LE(calls, 15);

    // A second Close must be harmless.
    port.Close();
    port.Close();
    EXPECT_FALSE(port.IsOpen());
}

// Each way the receive side meets a pulled adapter marks the port lost, so
// the tool can return to unconnected; Close clears the mark.
TEST(SerialPortLost, EveryOperationNoticesTheDeviceHasGone) {
    using Op = std::function<void(SerialPort&)>;
    // Each case gets a fresh pty and port, since a closed master cannot be reopened.
    const std::pair<const char*, Op> cases[] = {
        {"Read", [](SerialPort& p) { std::uint8_t b[8]; EXPECT_EQ(p.Read(b, sizeof b, 20), 0); }},
        {"Write", [](SerialPort& p) { const std::uint8_t b[3] = {1, 2, 3}; EXPECT_EQ(p.Write(b, 3, 20), 0); }},
        {"QueueCounts", [](SerialPort& p) { std::size_t in, out; EXPECT_FALSE(p.QueueCounts(&in, &out)); }},
        {"WaitReadable", [](SerialPort& p) { EXPECT_FALSE(p.WaitReadable(20)); }},
    };
    for (const auto& [name, op] : cases) {
        SCOPED_TRACE(name);
        PtyPair pty;
        ASSERT_TRUE(pty.Open());
        SerialPort port;
        ASSERT_TRUE(port.Open(pty.SlavePath()));
        std::size_t in = 9;
        // A working call first, so the port is shown not lost before the master closes.
        ASSERT_TRUE(port.QueueCounts(&in, nullptr));
        EXPECT_FALSE(port.IsLost());
        pty.CloseMaster();
        op(port);
        EXPECT_TRUE(port.IsLost());
        EXPECT_TRUE(port.IsOpen()) << "open until the tool closes it";
        port.Close();
        EXPECT_FALSE(port.IsLost());
    }
}

// Timeouts with no data must not count as losing the device.
TEST_F(SerialPortPty, QuietPortIsNotLost) {
    std::uint8_t b[8];
    EXPECT_EQ(port.Read(b, sizeof b, 10), 0);
    EXPECT_FALSE(port.WaitReadable(10));
    EXPECT_FALSE(port.IsLost());
}

// Scheduler state of one of our threads ('S' while it sleeps in a wait).
char ThreadState(pid_t tid) {
    // The state letter follows the last ')' and a space; rfind is used because the thread name in
    // parentheses can itself contain ')' or spaces, e.g. "12 (a) b) S …" gives 'S'. A short or
    // missing line gives '?'.
    std::ifstream stat("/proc/self/task/" + std::to_string(tid) + "/stat");
    std::string line;
    std::getline(stat, line);
    const auto paren = line.rfind(')');
    return paren != std::string::npos && paren + 2 < line.size() ? line[paren + 2] : '?';
}

// A reader waiting for input and a writer stuck on a full queue (nobody
// reads the master) are woken by Close, which must not sit out their bounds;
// the port opens again at once.
TEST_F(SerialPortPty, CloseWakesABlockedReaderOrWriterAndReopens) {
    ASSERT_TRUE(port.SetBaudRate(115200));
    // One mebibyte cannot fit in the pty buffer while nobody reads the master, so Write blocks.
    const Bytes big(1 << 20, 0x5A);
    const std::pair<const char*, std::function<int()>> cases[] = {
        {"Read", [&] { std::uint8_t buf[16]; return port.Read(buf, sizeof buf, 3000); }},
        {"Write", [&] { return port.Write(big.data(), big.size(), 3000); }},
    };
    for (const auto& [name, op] : cases) {
        SCOPED_TRACE(name);
        // Atomics because the worker thread writes these while the test thread reads them.
        std::atomic<pid_t> tid{0};
        std::atomic<int> got{-1};
        std::atomic<long long> waited{0};
        std::thread user([&] {
            tid = ::gettid();
            const auto start = Clock::now();
            got = op();
            waited = MsSince(start);
        });
        // State 'S' shows the worker is asleep inside Read or Write before Close is called, so
        // Close really has to wake it.
        EXPECT_TRUE(WaitFor([&] { return tid != 0 && ThreadState(tid) == 'S'; }, 2000));
        port.Close();
        user.join();
        EXPECT_EQ(got, 0);
        // Well under the 3000 ms bound given to the operation.
        EXPECT_LT(waited, 1500);
        std::string reason;
        // Reopening at once shows Close left nothing holding the device.
        ASSERT_TRUE(port.Open(pty.SlavePath(), &reason)) << reason;
    }
}

// Opens racing on one port object: only one may take it, or the other's
// descriptor would be lost open.
TEST(SerialPortRace, ConcurrentOpensOfTwoDevicesLeaveOneOpen) {
    PtyPair a, b;
    ASSERT_TRUE(a.Open());
    ASSERT_TRUE(b.Open());
    for (int i = 0; i < 50; ++i) {
        SerialPort port;
        // go acts as a start barrier: each thread counts itself in and spins until both have, so
        // the two Opens run as close together as possible.
        std::atomic<int> go{0};
        std::atomic<int> opened{0};
        auto open = [&](const std::string& path) {
            ++go;
            while (go < 2) std::this_thread::yield();
            if (port.Open(path)) ++opened;
        };
        std::thread ta(open, a.SlavePath());
        std::thread tb(open, b.SlavePath());
        ta.join();
        tb.join();
        // Exactly one of the two opens may succeed on the shared object in each of 50 rounds.
        ASSERT_EQ(opened, 1) << "round " << i;
    }
}

// Two threads writing large buffers that fill the pty: each write lands
// whole, never interleaved with the other's.
TEST_F(SerialPortPty, ConcurrentWritesDoNotInterleave) {
    ASSERT_TRUE(port.SetBaudRate(115200));
    // 2 × 6 × 6000 = 72000 bytes, more than the pty holds, so writers block until the test reads.
    constexpr std::size_t kLen = 6000;
    constexpr int kPerThread = 6;
    std::atomic<int> failures{0};
    auto writer = [&](std::uint8_t fill) {
        const Bytes data(kLen, fill);
        for (int i = 0; i < kPerThread; ++i) {
            if (port.Write(data.data(), data.size(), 3000) != static_cast<int>(kLen)) ++failures;
        }
    };
    std::thread a(writer, 0xAA);
    std::thread b(writer, 0xBB);
    // Read before joining, since the writers cannot finish until the master is drained.
    const Bytes got = pty.ReadExactly(2 * kPerThread * kLen, 10000);
    a.join();
    b.join();
    EXPECT_EQ(failures, 0);
    ASSERT_EQ(got.size(), 2 * kPerThread * kLen);
    // Runs of one fill byte must come in whole writes.
    std::size_t run = 0;
    // Two back-to-back writes of the same fill merge into one run, e.g. 12000 bytes, so each run
    // must be a multiple of kLen; any other length means a write was split by the other thread's
    // bytes.
    for (std::size_t i = 0; i < got.size(); ++i) {
        ++run;
        if (i + 1 == got.size() || got[i + 1] != got[i]) {
            EXPECT_EQ(run % kLen, 0u) << "run ending at " << i;
            run = 0;
        }
    }
}

// On a port never opened, every call fails or returns 0, BaudRate gives 0, and purges and repeated
// Close do nothing.
TEST(SerialPort, EveryOperationFailsOnAClosedPort) {
    SerialPort port;
    std::uint8_t buf[8] = {0xFA};
    std::size_t in = 1, out = 1;
    EXPECT_FALSE(port.IsOpen());
    EXPECT_EQ(port.Write(buf, sizeof buf, 10), 0);
    EXPECT_EQ(port.Read(buf, sizeof buf, 10), 0);
    EXPECT_FALSE(port.WaitReadable(10));
    EXPECT_FALSE(port.QueueCounts(&in, &out));
    EXPECT_FALSE(port.SetBaudRate(9600));
    EXPECT_EQ(port.BaudRate(), 0);
    port.PurgeRx();
    port.PurgeTx();
    port.Close();
    port.Close();
}

class TempDir {
public:
    TempDir() {
        char tmpl[] = "/tmp/vantor_serial_XXXXXX";
        // mkdtemp replaces the XXXXXX in tmpl in place and creates the directory; the destructor
        // removes it with all contents.
        path_ = ::mkdtemp(tmpl);
    }
    ~TempDir() { std::filesystem::remove_all(path_); }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

TEST(SerialPort, OpenFailuresGiveTheSystemsReason) {
    TempDir dir;
    const std::string file = dir.path() + "/plain";
    std::ofstream(file) << "x";
    const std::string fifo = dir.path() + "/fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);

    struct Case {
        std::string path;
        const char* reason;
    };
    // A missing path and a directory fail at open; a plain file and a fifo open but are expected
    // to fail as not being terminals.
    const Case cases[] = {
        {dir.path() + "/ttyUSB9", "No such file or directory"},
        {file, "Inappropriate ioctl for device"},
        {fifo, "Inappropriate ioctl for device"},
        {dir.path(), "Is a directory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        SerialPort port;
        std::string reason;
        EXPECT_FALSE(port.Open(c.path, &reason));
        EXPECT_EQ(reason, c.reason);
        EXPECT_FALSE(port.IsOpen());
        // After a failed open the port stays unusable.
        EXPECT_EQ(port.Write(reinterpret_cast<const std::uint8_t*>("x"), 1, 10), 0);
    }
}

TEST(SerialPort, OpenWithoutPermission) {
    PtyPair pty;
    ASSERT_TRUE(pty.Open());
    ASSERT_EQ(::chmod(pty.SlavePath().c_str(), 0600), 0);
    // A non-root user owns the slave and could still open it at mode 0600, so an unreadable file
    // of mode 0 is used instead.
    if (::geteuid() != 0) {
        // The slave belongs to us; a file we may not open stands in.
        TempDir dir;
        const std::string file = dir.path() + "/locked";
        std::ofstream(file) << "x";
        ASSERT_EQ(::chmod(file.c_str(), 0), 0);
        SerialPort port;
        std::string reason;
        EXPECT_FALSE(port.Open(file, &reason));
        EXPECT_EQ(reason, "Permission denied");
        return;
    }
    // As root, try from a child that gives up its privileges.
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        ::close(fds[0]);
        std::string reason = "setuid failed";
        // The group is changed first, because after setuid drops root the process may no longer
        // change its group.
        if (::setgid(65534) == 0 && ::setuid(65534) == 0) {
            SerialPort port;
            // Open fills reason on failure; on success the child reports "opened".
            reason = port.Open(pty.SlavePath(), &reason) ? "opened" : reason;
        }
        // _exit skips the test framework's exit handlers in the forked copy of this process.
        [[maybe_unused]] auto n = ::write(fds[1], reason.data(), reason.size());
        ::_exit(0);
    }
    ::close(fds[1]);
    std::string reason;
    char buf[128];
    ssize_t n;
    while ((n = ::read(fds[0], buf, sizeof buf)) > 0) reason.append(buf, static_cast<std::size_t>(n));
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    // If the child could not give up root the check means nothing, so the test is skipped.
    if (reason == "setuid failed") GTEST_SKIP() << "cannot drop privileges here";
    EXPECT_EQ(reason, "Permission denied");
}

// A fake /sys/class/tty and /dev.
class PortListTree {
public:
    // dir_ is declared before sys_ and dev_, so it is built first and its path is ready here; the
    // extra directories give device and driver links a target.
    PortListTree() : sys_(dir_.path() + "/sys/class/tty"), dev_(dir_.path() + "/dev") {
        std::filesystem::create_directories(sys_);
        std::filesystem::create_directories(dev_);
        std::filesystem::create_directories(dir_.path() + "/sys/devices/platform/serial8250");
        std::filesystem::create_directories(dir_.path() + "/sys/devices/pnp0/00:04");
        std::filesystem::create_directories(dir_.path() + "/sys/bus/serial8250");
        std::filesystem::create_directories(dir_.path() + "/sys/bus/serial");
    }
    // An entry with a device link (to devicePath under the fake /sys) and a
    // device node, each optional; type < 0: no type file.
    void Add(const std::string& name, bool withDevice = true, bool withNode = true, int type = -1,
             const std::string& device = "devices/usb1/1-1", const std::string& driver = "") {
        const auto entry = std::filesystem::path(sys_) / name;
        std::filesystem::create_directories(entry);
        if (withDevice) {
            const auto target = std::filesystem::path(dir_.path()) / "sys" / device;
            std::filesystem::create_directories(target);
            // The entry's device link points at a directory under the fake /sys.
            std::filesystem::create_directory_symlink(target, entry / "device");
            // Several entries may share one device path, so the driver link is made only once per
            // target.
            if (!driver.empty() && !std::filesystem::exists(target / "driver")) {
                std::filesystem::create_directory_symlink(std::filesystem::path(dir_.path()) / "sys/bus" / driver,
                                                          target / "driver");
            }
        }
        if (type >= 0) std::ofstream(entry / "type") << type << "\n";
        if (withNode) std::ofstream(std::filesystem::path(dev_) / name);
    }
    // Lists against the fake roots instead of the real ones.
    std::vector<std::string> List() const { return platform::ListSerialPorts(sys_, dev_); }
    std::string Dev(const std::string& name) const { return dev_ + "/" + name; }

private:
    TempDir dir_;
    std::string sys_;
    std::string dev_;
};

TEST(SerialPortList, KindsInOrderAndNumbersNaturally) {
    PortListTree t;
    t.Add("rfcomm0");
    t.Add("ttyAMA0");
    t.Add("ttyACM1");
    t.Add("ttyUSB10");
    t.Add("ttyUSB2");
    t.Add("ttyACM0");
    t.Add("ttyS1", true, true, 4, "devices/pnp0/00:04", "serial");
    t.Add("ttyUSB0");
    // Expected order is by kind, ttyS, ttyUSB, ttyACM, ttyAMA, rfcomm, and numbers compare as
    // numbers, so ttyUSB2 comes before ttyUSB10.
    EXPECT_EQ(t.List(), (std::vector<std::string>{
                            t.Dev("ttyS1"), t.Dev("ttyUSB0"), t.Dev("ttyUSB2"), t.Dev("ttyUSB10"),
                            t.Dev("ttyACM0"), t.Dev("ttyACM1"), t.Dev("ttyAMA0"), t.Dev("rfcomm0")}));
}

TEST(SerialPortList, LeavesOutWhatIsNoSerialPort) {
    PortListTree t;
    t.Add("ttyUSB0");
    t.Add("ttyUSB1", /*withDevice=*/false);  // no hardware behind it
    t.Add("ttyUSB3", true, /*withNode=*/false);  // no device node
    t.Add("tty0", false);                        // terminals and other kinds
    t.Add("tty1");
    t.Add("console");
    t.Add("ptmx");
    t.Add("ttySAC0");
    t.Add("ttyS");
    t.Add("ttyUSBx1");
    // ttyS: a UART type in the type file, else a driver other than the
    // serial8250 placeholder device.
    t.Add("ttyS0", true, true, 4, "devices/pnp0/00:04", "serial");
    t.Add("ttyS2", true, true, 0, "devices/platform/serial8250", "serial8250");
    t.Add("ttyS3", true, true, -1, "devices/platform/serial8250", "serial8250");
    t.Add("ttyS4", true, true, -1, "devices/pci0/0000:00:16.3", "serial");
    t.Add("ttyS5", true, true, -1, "devices/pci0/0000:00:16.4");  // no driver bound
    // Kept are ttyS0 with a nonzero type and ttyS4 with a real driver; ttyS2 with type 0, ttyS3 on
    // the placeholder device and ttyS5 with no driver are left out, as are names outside the known
    // patterns.
    EXPECT_EQ(t.List(), (std::vector<std::string>{t.Dev("ttyS0"), t.Dev("ttyS4"), t.Dev("ttyUSB0")}));
}

TEST(SerialPortList, MissingTreeGivesNothing) {
    // A missing tree must give an empty list, not an error.
    EXPECT_TRUE(platform::ListSerialPorts("/nonexistent/sys/class/tty", "/dev").empty());
}

}  // namespace
