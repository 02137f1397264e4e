#include "tests/support/emulator.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <set>
#include <utility>

#include "platform/clock.h"
#include "platform/serial_port.h"
#include "platform/udp_socket.h"

namespace testsupport {

void SealFrame(Bytes& frame) {
    if (frame.empty()) return;
    unsigned sum = 0;
    for (std::size_t i = 0; i + 1 < frame.size(); ++i) sum += frame[i];
    frame.back() = static_cast<std::uint8_t>(sum);
}

bool WaitFor(const std::function<bool()>& pred, int timeoutMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!pred()) {
        if (std::chrono::steady_clock::now() >= deadline) return pred();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// ---------------------------------------------------------------- model

ControllerModel::ControllerModel(std::uint8_t model) : model_(model) {}

void ControllerModel::SetHandler(std::uint8_t command, Handler h) {
    std::lock_guard lock(mu_);
    handlers_[command] = std::move(h);
}

void ControllerModel::SetFamilyHandler(std::uint8_t startByte, Handler h) {
    std::lock_guard lock(mu_);
    familyHandlers_[startByte] = std::move(h);
}

void ControllerModel::SetModel(std::uint8_t model) {
    std::lock_guard lock(mu_);
    model_ = model;
}

std::uint8_t ControllerModel::Model() const {
    std::lock_guard lock(mu_);
    return model_;
}

void ControllerModel::SetSilent(bool silent) {
    std::lock_guard lock(mu_);
    silent_ = silent;
}

void ControllerModel::CorruptNextSum() {
    std::lock_guard lock(mu_);
    corruptNext_ = true;
}

void ControllerModel::ResetAssembly() {
    std::lock_guard lock(mu_);
    pending_.clear();
}

Bytes ControllerModel::ReceivedBytes() const {
    std::lock_guard lock(mu_);
    return received_;
}

std::vector<Bytes> ControllerModel::ReceivedFrames() const {
    std::lock_guard lock(mu_);
    return frames_;
}

void ControllerModel::ClearReceived() {
    std::lock_guard lock(mu_);
    received_.clear();
    frames_.clear();
}

std::vector<Bytes> ControllerModel::TakeFrames() {
    std::lock_guard lock(mu_);
    received_.clear();
    return std::exchange(frames_, {});
}

namespace {
// Length of the frame that starts with `first`, 0 when unknown (a stray byte),
// -1 when the length byte has not arrived yet.
int FrameLength(const Bytes& b) {
    switch (b[0]) {
    case 0xFA:
        if (b.size() < 2) return -1;
        return b[1] >= 3 ? b[1] : 0;
    case 0xFB: return 3;
    case 0xCF: return 9;
    case 0xAA: return 527;
    default: return 0;
    }
}
}  // namespace

std::vector<Bytes> ControllerModel::Feed(const std::uint8_t* data, std::size_t len, bool network) {
    std::vector<Bytes> replies;
    std::vector<Bytes> complete;
    {
        std::lock_guard lock(mu_);
        received_.insert(received_.end(), data, data + len);
        pending_.insert(pending_.end(), data, data + len);
        while (!pending_.empty()) {
            const int n = FrameLength(pending_);
            if (n < 0 || static_cast<std::size_t>(n) > pending_.size()) break;
            const std::size_t take = n == 0 ? 1 : static_cast<std::size_t>(n);
            Bytes frame(pending_.begin(), pending_.begin() + static_cast<long>(take));
            pending_.erase(pending_.begin(), pending_.begin() + static_cast<long>(take));
            frames_.push_back(frame);
            if (n > 0) complete.push_back(std::move(frame));
        }
    }
    for (const auto& f : complete) {
        for (auto& r : Answer(f, network)) replies.push_back(std::move(r));
    }
    return replies;
}

std::vector<Bytes> ControllerModel::Answer(const Bytes& frame, bool network) {
    Handler handler;
    std::uint8_t model;
    {
        std::lock_guard lock(mu_);
        if (silent_) return {};
        model = model_;
        if (frame[0] == 0xFA && frame.size() > 2) {
            auto it = handlers_.find(frame[2]);
            if (it != handlers_.end()) handler = it->second;
        } else if (auto it = familyHandlers_.find(frame[0]); it != familyHandlers_.end()) {
            handler = it->second;
        }
    }
    std::vector<Bytes> out;
    if (handler) {
        out = handler(frame);
    } else if (frame[0] == 0xFA && frame.size() >= 8 && frame[2] == 0xC9) {
        Bytes r = network ? Bytes{0xFD, 0x0A, 0xC9, model, 0, 0, 0, 0, 0, 0}
                          : Bytes{0xFD, 0x08, 0xC9, model, 0, 0, 0, 0};
        SealFrame(r);
        out.push_back(std::move(r));
    } else if (frame[0] == 0xFA && frame.size() > 10) {
        // Records are echoed as the controller stored them.
        Bytes r = frame;
        r[0] = 0xFD;
        SealFrame(r);
        out.push_back(std::move(r));
    }
    std::lock_guard lock(mu_);
    if (corruptNext_ && !out.empty()) {
        out.front().back() ^= 0x5A;
        corruptNext_ = false;
    }
    return out;
}

// ---------------------------------------------------------------- serial

namespace {
// The kernel's termios2, which carries the rate as a number; on the master
// of a pty it reads the slave's settings, the speed the tool set.
struct KernelTermios2 {
    tcflag_t c_iflag, c_oflag, c_cflag, c_lflag;
    cc_t c_line;
    cc_t c_cc[19];
    speed_t c_ispeed, c_ospeed;
};
const unsigned long kTcGets2 = _IOR('T', 0x2A, KernelTermios2);

// Microseconds on the emulator's clock: the virtual one when a driver
// decides it, else real time (a clock pumped at a rate is no measure).
long long ToolClockUs(bool onVirtual) {
    if (onVirtual && platform::virtual_clock::Installed()) return static_cast<long long>(platform::virtual_clock::Now()) * 1000;
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// What the tool's side of a pty takes before a write blocks, with margin.
constexpr std::size_t kToolSideRoom = 2048;

long long WireUs(std::size_t bytes, int rate) { return static_cast<long long>(bytes * 10'000'000 / static_cast<std::size_t>(rate)); }

// The line speed a parameter answer (FD 14 D0 or D5) leaves, 0 for none.
int RateAfter(const Bytes& reply) {
    if (reply.size() != 20 || reply[0] != 0xFD || (reply[2] != 0xD0 && reply[2] != 0xD5)) return 0;
    return RateOfSpeedCode(reply[5]);
}
}  // namespace

int RateOfSpeedCode(std::uint8_t code) {
    switch (code) {
    case 0x48: return 4800;
    case 0x96: return 9600;
    case 0xA1: return 14400;
    case 0xA2: return 19200;
    case 0xA3:
    case 0xA5: return 38400;
    case 0xA4: return 56000;
    case 0xA6: return 115200;
    default: return 0;
    }
}

int SerialEmulator::ToolRate() const {
    KernelTermios2 t{};
    if (master_ < 0 || ::ioctl(master_, kTcGets2, &t) != 0) return 0;
    return static_cast<int>(t.c_ospeed);
}

long long SerialEmulator::NowUs() const { return ToolClockUs(driven_.load()); }

SerialEmulator::SerialEmulator(std::uint8_t model) : model_(model) {}

SerialEmulator::~SerialEmulator() { Stop(); }

bool SerialEmulator::Start() {
    master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master_ < 0) return false;
    if (grantpt(master_) != 0 || unlockpt(master_) != 0) return false;
    char name[128] = {};
    if (ptsname_r(master_, name, sizeof name) != 0) return false;
    slavePath_ = name;
    // Raw on the controller's side too, so no byte is translated.
    termios tio{};
    if (tcgetattr(master_, &tio) == 0) {
        cfmakeraw(&tio);
        tcsetattr(master_, TCSANOW, &tio);
    }
    // Held open for the queue count of the tool's side; it never reads.
    slave_ = ::open(name, O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    toolBase_ = platform::SerialBytesWritten();
    bytesRead_ = 0;
    stop_ = false;
    thread_ = std::thread([this] { Run(); });
    return true;
}

void SerialEmulator::Stop() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    std::lock_guard lock(masterMu_);
    if (master_ >= 0) {
        ::close(master_);
        master_ = -1;
    }
    if (slave_ >= 0) {
        ::close(slave_);
        slave_ = -1;
    }
}

void SerialEmulator::WriteNow(const Bytes& bytes) {
    std::lock_guard lock(masterMu_);
    if (master_ >= 0) {
        ssize_t n = ::write(master_, bytes.data(), bytes.size());
        (void)n;
    }
}

void SerialEmulator::Inject(const Bytes& bytes) {
    if (driven_) InjectAfter(0, bytes);
    else WriteNow(bytes);
}

void SerialEmulator::InjectAfter(std::uint32_t ms, const Bytes& bytes) {
    Outgoing out;
    out.bytes = bytes;
    std::lock_guard lock(outMu_);
    const long long due = NowUs() + static_cast<long long>(ms) * 1000;
    out.startUs = due;
    Queue(due, std::move(out));
}

void SerialEmulator::FollowClockLocked() {
    const bool onVirtual = driven_.load() && platform::virtual_clock::Installed();
    if (onVirtual == onVirtual_) return;
    onVirtual_ = onVirtual;
    busyUntilUs_ = 0;
    std::multimap<long long, Outgoing> now;
    for (auto& entry : outbox_) now.emplace(0, std::move(entry.second));
    outbox_.swap(now);
}

// Each driver's clock starts afresh: a time left from the one before (the
// controller busy until then) would hold the next answers back.
void SerialEmulator::SetDriven(bool on) {
    std::lock_guard lock(outMu_);
    driven_ = on;
    FollowClockLocked();
}

void SerialEmulator::Queue(long long dueUs, Outgoing out) {
    FollowClockLocked();
    outbox_.emplace(dueUs, std::move(out));
}

void SerialEmulator::Schedule(std::vector<Bytes> replies, std::size_t requestBytes, long extraUs) {
    std::lock_guard lock(outMu_);
    const long long now = NowUs();
    // One request at a time: a request that came while the controller was
    // busy with the one before starts when that one is done.
    const bool sameClock = (driven_.load() && platform::virtual_clock::Installed()) == onVirtual_;
    long long at = std::max(now, sameClock ? busyUntilUs_ : 0);
    // The request's own wire time passes before the controller has all of it.
    if (modelLine_) at += WireUs(requestBytes, model_.LineRate());
    at += static_cast<long long>(delayMs_.load()) * 1000 + extraUs;
    for (auto& reply : replies) {
        Outgoing out;
        out.startUs = at;
        if (modelLine_) {
            out.modelled = true;
            out.rate = model_.LineRate();
            at += WireUs(reply.size(), out.rate);
        }
        out.bytes = std::move(reply);
        Queue(at, std::move(out));
    }
    busyUntilUs_ = at;
}

std::size_t SerialEmulator::DeliverLocked(long long limitUs) {
    // The tool's speed as an answer starts decides whether it can be heard.
    for (auto& entry : outbox_) {
        Outgoing& out = entry.second;
        if (out.modelled && !out.sampled && out.startUs <= limitUs) {
            out.sampled = true;
            out.heardAtStart = ToolRate() == out.rate;
        }
    }
    std::size_t written = 0;
    // Driven, the tool sleeps while this writes: what the tool's side cannot
    // hold waits for the next step instead of blocking the write. (Bytes
    // just written may not show in the count yet.)
    const std::size_t queued = static_cast<std::size_t>(std::max(0, ToolSideQueued()));
    while (!outbox_.empty() && outbox_.begin()->first <= limitUs) {
        if (driven_ && queued + written + outbox_.begin()->second.bytes.size() > kToolSideRoom) break;
        Outgoing out = std::move(outbox_.begin()->second);
        outbox_.erase(outbox_.begin());
        const int rateAfter = out.modelled ? RateAfter(out.bytes) : 0;
        if (out.modelled && (!out.heardAtStart || ToolRate() != out.rate)) {
            // What a receiver at another speed makes of it.
            ++garbled_;
            out.bytes.assign(out.bytes.size(), 0x00);
        }
        WriteNow(out.bytes);
        written += out.bytes.size();
        // The controller's side follows its parameter answer once it is out.
        if (rateAfter != 0) model_.SetLineRate(rateAfter);
    }
    return written;
}

std::size_t SerialEmulator::DeliverUntil(std::uint32_t t) {
    std::lock_guard lock(outMu_);
    return DeliverLocked(static_cast<long long>(t) * 1000);
}

bool SerialEmulator::NextDue(std::uint32_t* at) const {
    std::lock_guard lock(outMu_);
    long long best = -1;
    for (const auto& [due, out] : outbox_) {
        const long long t = out.modelled && !out.sampled ? std::min(due, out.startUs) : due;
        if (best < 0 || t < best) best = t;
    }
    if (best < 0) return false;
    *at = static_cast<std::uint32_t>((best + 999) / 1000);
    return true;
}

long SerialEmulator::ToolBytesInFlight() const {
    return static_cast<long>(platform::SerialBytesWritten() - toolBase_ - bytesRead_.load());
}

int SerialEmulator::ToolSideQueued() const {
    int n = 0;
    if (slave_ < 0 || ::ioctl(slave_, FIONREAD, &n) != 0) return -1;
    return n;
}

bool SerialEmulator::WaitForFrames(std::size_t count, int timeoutMs) {
    return WaitFor([&] { return model_.ReceivedFrames().size() >= count; }, timeoutMs);
}

void SerialEmulator::Run() {
    std::uint8_t buf[4096];
    while (!stop_) {
        int waitMs = 20;
        if (!driven_) {
            std::lock_guard lock(outMu_);
            DeliverLocked(NowUs());
            // A virtual clock may jump at any time: look again soon.
            if (!outbox_.empty()) waitMs = 1;
        }
        pollfd p{master_, POLLIN, 0};
        const int r = ::poll(&p, 1, waitMs);
        if (r <= 0) continue;
        if (p.revents & (POLLHUP | POLLERR)) {
            // Nobody holds the slave open: wait instead of spinning on the hang-up.
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            continue;
        }
        // The speed the bytes were sent at: the tool changes its speed only
        // once what it wrote has had its wire time.
        const int sentAt = ToolRate();
        const ssize_t n = ::read(master_, buf, sizeof buf);
        if (n <= 0) continue;
        if (modelLine_ && sentAt != model_.LineRate()) {
            misheard_ += static_cast<std::size_t>(n);
            model_.ResetAssembly();
        } else {
            auto replies = model_.Feed(buf, static_cast<std::size_t>(n));
            const long extraUs = model_.TakeAnswerDelayUs();
            if (!replies.empty()) Schedule(std::move(replies), static_cast<std::size_t>(n), extraUs);
        }
        // Counted once answered: a driver that sees every byte read sees
        // its answers queued.
        bytesRead_ += static_cast<std::uint64_t>(n);
    }
}

// ---------------------------------------------------------------- UDP

namespace {
std::atomic<std::uint64_t> g_udpSentToDiscovery{0};
std::atomic<std::uint64_t> g_udpSentToData{0};
std::atomic<std::uint64_t> g_udpFramesHandled{0};
std::mutex g_outboxMu;
std::multiset<std::uint32_t> g_outboxDue;  // guarded by g_outboxMu
std::mutex g_runningMu;
std::set<const UdpEmulator*> g_running;  // that hear broadcasts; guarded by g_runningMu
}  // namespace

std::uint64_t UdpEmulator::ProbesUnanswered() {
    std::lock_guard lock(g_runningMu);
    const std::uint64_t sent = platform::UdpSocket::BroadcastsSent();
    std::uint64_t owed = 0;
    for (const UdpEmulator* e : g_running) {
        const std::uint64_t due = sent - e->broadcastsBefore_, seen = static_cast<std::uint64_t>(e->probes_.load());
        if (due > seen) owed += due - seen;
    }
    return owed;
}

std::uint64_t UdpEmulator::SentTo(std::uint16_t port) {
    return port == 8090 ? g_udpSentToDiscovery.load() : port == 8091 ? g_udpSentToData.load() : 0;
}

void UdpEmulator::NoteSentTo(std::uint16_t port) {
    if (port == 8090) g_udpSentToDiscovery.fetch_add(1);
    if (port == 8091) g_udpSentToData.fetch_add(1);
}

std::uint64_t UdpEmulator::FramesHandled() { return g_udpFramesHandled.load(); }

bool UdpEmulator::AnswersDueBy(std::uint32_t ms) {
    std::lock_guard lock(g_outboxMu);
    return !g_outboxDue.empty() && *g_outboxDue.begin() <= ms;
}

void UdpEmulator::SendDue() {
    if (outbox_.empty() || !platform::virtual_clock::Installed()) return;
    const std::uint32_t now = platform::virtual_clock::Now();
    while (!outbox_.empty() && outbox_.front().due <= now) {
        Queued q = std::move(outbox_.front());
        outbox_.erase(outbox_.begin());
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = q.port;
        to.sin_addr.s_addr = q.addr;
        for (const auto& r : q.replies)
            if (::sendto(fd_, r.data(), r.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to) > 0)
                NoteSentTo(8091);
        std::lock_guard lock(g_outboxMu);
        g_outboxDue.erase(g_outboxDue.find(q.due));
    }
}

UdpEmulator::UdpEmulator(std::uint8_t model, std::string identification, std::string name)
    : model_(model), identification_(std::move(identification)), name_(std::move(name)) {}

UdpEmulator::~UdpEmulator() { Stop(); }

std::string UdpEmulator::DiscoveryReply(const std::string& identification, const std::string& name) {
    // "&" ends the first field before offset 24 and the identification at 30.
    std::string text = "VTR&DEVICE";
    text.resize(24, '_');
    text += identification;
    text.resize(30, '_');
    text += "&" + name + "&1.8&";
    return text;
}

bool UdpEmulator::Start(std::uint32_t bindAddr) {
    fd_ = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd_ < 0) return false;
    int one = 1;
    setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(8089);
    a.sin_addr.s_addr = htonl(bindAddr);
    if (::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
        ::close(fd_);
        fd_ = -1;
        return false;
    }
    stop_ = false;
    hearsBroadcasts_ = bindAddr == 0;
    if (hearsBroadcasts_) {
        std::lock_guard lock(g_runningMu);
        broadcastsBefore_ = platform::UdpSocket::BroadcastsSent() - static_cast<std::uint64_t>(probes_.load());
        g_running.insert(this);
    }
    thread_ = std::thread([this] { Run(); });
    return true;
}

void UdpEmulator::Stop() {
    {
        std::lock_guard lock(g_runningMu);
        g_running.erase(this);
    }
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    {
        // What it never sent is due no more.
        std::lock_guard lock(g_outboxMu);
        for (const Queued& q : outbox_) g_outboxDue.erase(g_outboxDue.find(q.due));
    }
    outbox_.clear();
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
}

bool UdpEmulator::WaitForFrames(std::size_t count, int timeoutMs) {
    return WaitFor([&] { return model_.ReceivedFrames().size() >= count; }, timeoutMs);
}

void UdpEmulator::Lose(std::uint8_t command, int count) {
    std::lock_guard lock(loseMu_);
    toLose_[command] += count;
}

bool UdpEmulator::WaitForProbes(int count, int timeoutMs) {
    return WaitFor([&] { return probes_.load() >= count; }, timeoutMs);
}

void UdpEmulator::Run() {
    std::uint8_t buf[4096];
    while (!stop_) {
        SendDue();
        pollfd p{fd_, POLLIN, 0};
        if (::poll(&p, 1, outbox_.empty() ? 20 : 1) <= 0) continue;
        sockaddr_in from{};
        socklen_t fl = sizeof from;
        const ssize_t n = ::recvfrom(fd_, buf, sizeof buf, 0, reinterpret_cast<sockaddr*>(&from), &fl);
        if (n <= 0) continue;
        sockaddr_in to = from;
        if (n == 10 && std::memcmp(buf, "link\0\0\0\0\0\0", 10) == 0) {
            const std::string text = DiscoveryReply(identification_, name_);
            to.sin_port = htons(8090);
            if (::sendto(fd_, text.data(), text.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to) > 0)
                NoteSentTo(8090);
            // Counted once its answer is on its way, for a driver's count.
            ++probes_;
            continue;
        }
        if (n > 2) {
            std::lock_guard lock(loseMu_);
            auto it = toLose_.find(buf[2]);
            if (it != toLose_.end() && it->second > 0) {
                --it->second;
                ++lost_;
                g_udpFramesHandled.fetch_add(1);
                continue;
            }
        }
        auto replies = model_.Feed(buf, static_cast<std::size_t>(n), /*network=*/true);
        model_.ResetAssembly();  // one datagram, one frame
        const long us = model_.TakeAnswerDelayUs();
        // A clock installed again starts from its beginning: nothing waits.
        if (platform::virtual_clock::Installed() && platform::virtual_clock::Now() < lastNow_) busyUntil_ = 0;
        if (platform::virtual_clock::Installed()) lastNow_ = platform::virtual_clock::Now();
        // On the virtual clock a slow answer, and any answer while one is
        // due, waits its turn in the outbox while the clock runs on.
        if (platform::virtual_clock::Installed() && !replies.empty() &&
            (us > 0 || busyUntil_ > platform::virtual_clock::Now())) {
            const std::uint32_t now = platform::virtual_clock::Now();
            const std::uint32_t due = std::max(busyUntil_, now) + static_cast<std::uint32_t>((us + 999) / 1000);
            busyUntil_ = due;
            {
                std::lock_guard lock(g_outboxMu);
                g_outboxDue.insert(due);
            }
            outbox_.push_back({due, std::move(replies), htons(8091), from.sin_addr.s_addr});
            g_udpFramesHandled.fetch_add(1);
            continue;
        }
        // A slow answer, on the tool's clock; nothing is read meanwhile.
        if (us > 0 && !replies.empty()) {
            const long long due = ToolClockUs(false) + us;
            while (!stop_ && ToolClockUs(false) < due) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        to.sin_port = htons(8091);
        for (const auto& r : replies)
            if (::sendto(fd_, r.data(), r.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to) > 0)
                NoteSentTo(8091);
        // Counted once its answers are on their way, so a driver that sees
        // it handled also counts what it sent.
        g_udpFramesHandled.fetch_add(1);
    }
}

}  // namespace testsupport
