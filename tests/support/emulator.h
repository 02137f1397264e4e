// An emulator of the controller's side of the frame protocol, for tests.
// ControllerModel is the protocol alone (bytes in, replies out); the serial
// and UDP emulators put it behind a pseudo-terminal or a UDP port.
#pragma once
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testsupport {

using Bytes = std::vector<std::uint8_t>;

// Sum of bytes 0..n-2 into byte n-1.
void SealFrame(Bytes& frame);
// The line speed of a speed code of the parameter record, 0 for none.
int RateOfSpeedCode(std::uint8_t code);

class ControllerModel {
public:
    explicit ControllerModel(std::uint8_t model = 0xA7);

    // What the controller answers to one complete frame it received;
    // `network` selects the network form of the identify answer.
    using Handler = std::function<std::vector<Bytes>(const Bytes& frame)>;
    // A handler per command byte (byte 2 of an FA frame) replaces the default
    // (identify answer, echo of everything else as FD).
    void SetHandler(std::uint8_t command, Handler h);
    // A handler for the frames of another family, by start byte (0xCF).
    void SetFamilyHandler(std::uint8_t startByte, Handler h);
    void SetModel(std::uint8_t model);
    std::uint8_t Model() const;
    void SetSilent(bool silent);            // answer nothing
    void CorruptNextSum();                  // the next reply carries a wrong sum
    // The controller's side of the serial line: 9600 at first, then the
    // speed of its last parameter answer (see SerialEmulator::ModelLine).
    int LineRate() const { return lineRate_.load(); }
    void SetLineRate(int rate) { lineRate_ = rate; }

    // Feeds received bytes; complete frames are recorded and answered.
    std::vector<Bytes> Feed(const std::uint8_t* data, std::size_t len, bool network = false);
    // A handler's way to make the controller slow: the answers of the bytes
    // being fed go out this much later (microseconds; see SerialEmulator
    // for which clock); nothing else is answered meanwhile. TakeAnswerDelayUs returns the sum since the last take.
    void DelayAnswer(long us) { delayUs_ += us; }
    long TakeAnswerDelayUs() { return delayUs_.exchange(0); }
    // Drops a partial frame (the line went quiet).
    void ResetAssembly();

    Bytes ReceivedBytes() const;            // every byte, as it came
    std::vector<Bytes> ReceivedFrames() const;  // split into frames
    void ClearReceived();
    // The frames so far, the record cleared in the same step, so nothing
    // that arrives in between is lost.
    std::vector<Bytes> TakeFrames();

private:
    std::vector<Bytes> Answer(const Bytes& frame, bool network);
    mutable std::mutex mu_;
    std::uint8_t model_;
    bool silent_ = false;
    bool corruptNext_ = false;
    std::atomic<int> lineRate_{9600};
    std::atomic<long> delayUs_{0};
    std::map<std::uint8_t, Handler> handlers_;
    std::map<std::uint8_t, Handler> familyHandlers_;
    Bytes pending_;
    Bytes received_;
    std::vector<Bytes> frames_;
};

// The emulator behind a pseudo-terminal: the tool opens SlavePath() as its
// serial port.
//
// Time. Every delay of the emulator (SetReplyDelayMs, the wire time of
// ModelLine, a handler's DelayAnswer such as MemoryStore's slow or late
// answers) makes an answer due at a time. Driven by a DrivenClock
// (tests/support/driven_clock.h) that time is on the virtual clock and the
// driver writes the answer, while the tool sleeps, just before the clock
// reaches it, so the test alone decides when each answer arrives.
// Otherwise the time is real and the emulator's own thread writes it.
class SerialEmulator {
public:
    explicit SerialEmulator(std::uint8_t model = 0xA7);
    ~SerialEmulator();
    bool Start();
    void Stop();
    const std::string& SlavePath() const { return slavePath_; }
    ControllerModel& Model() { return model_; }
    // Every answer goes out this much later.
    void SetReplyDelayMs(int ms) { delayMs_ = ms; }
    // Models the line's speed: the controller's side runs at the model's
    // LineRate, the tool's side at the speed the tool set on its end of the
    // pty. Bytes the tool sends at
    // another speed are not understood, and every answer takes its wire
    // time and reaches the tool as garbage unless the tool's side is at the
    // controller's speed all the while.
    void ModelLine(bool on) { modelLine_ = on; }
    // The speed the tool's end of the pty is set to.
    int ToolRate() const;
    // Bytes the controller could not make out, and answers the tool could not.
    std::size_t MisheardBytes() const { return misheard_.load(); }
    std::size_t GarbledAnswers() const { return garbled_.load(); }
    // Waits (bounded, real time) until `count` frames have arrived.
    bool WaitForFrames(std::size_t count, int timeoutMs = 3000);
    // Writes raw bytes to the tool (unsolicited frames, garbage); after Stop,
    // nothing, so helpers' threads may outlive it. Driven, they go out with
    // the next step of the driver.
    void Inject(const Bytes& bytes);
    // Writes bytes to the tool ms from now, in order with the answers.
    void InjectAfter(std::uint32_t ms, const Bytes& bytes);

    // For the clock driver. Driven, only DeliverUntil writes to the tool.
    void SetDriven(bool on);
    // Bytes the tool's serial ports wrote that this emulator has not yet
    // read and answered (the pty moves them asynchronously).
    long ToolBytesInFlight() const;
    // The time (virtual ms, rounded up) of the next answer or of the start
    // of one (when the tool's speed decides whether it is heard); false
    // when nothing is due.
    bool NextDue(std::uint32_t* at) const;
    // Writes what is due up to virtual time t; returns the bytes written.
    std::size_t DeliverUntil(std::uint32_t t);
    // Bytes waiting on the tool's side of the pty, not yet read by it.
    int ToolSideQueued() const;

private:
    struct Outgoing {
        Bytes bytes;
        long long startUs = 0;  // when the controller starts sending it
        bool modelled = false;  // with the line's speed
        int rate = 0;
        bool sampled = false;   // the tool's speed at the start was looked at
        bool heardAtStart = true;
    };
    void Run();
    // Queues the answers of one read.
    void Schedule(std::vector<Bytes> replies, std::size_t requestBytes, long extraUs);
    void Queue(long long dueUs, Outgoing out);
    // Times taken on another clock than the one now are due at once.
    void FollowClockLocked();
    // Writes what is due by `limitUs`; outMu_ held.
    std::size_t DeliverLocked(long long limitUs);
    void WriteNow(const Bytes& bytes);
    long long NowUs() const;
    ControllerModel model_;
    std::atomic<bool> modelLine_{false};
    std::atomic<std::size_t> misheard_{0};
    std::atomic<std::size_t> garbled_{0};
    std::mutex masterMu_;  // Stop's close against helpers' injections
    int master_ = -1;
    int slave_ = -1;  // our own descriptor of the tool's side, for its queue count
    std::string slavePath_;
    std::atomic<bool> stop_{false};
    std::atomic<int> delayMs_{0};
    std::atomic<bool> driven_{false};
    std::atomic<std::uint64_t> bytesRead_{0};
    std::uint64_t toolBase_ = 0;
    mutable std::mutex outMu_;
    std::multimap<long long, Outgoing> outbox_;  // by due time (us); guarded by outMu_
    long long busyUntilUs_ = 0;                  // guarded by outMu_
    bool onVirtual_ = false;                     // the clock the times above count on
    std::thread thread_;
};

// The emulator on UDP: bound to port 8089 of the calling thread's network
// namespace; answers the discovery probe with a text datagram to the
// sender's port 8090 and frames with replies to the sender's port 8091.
class UdpEmulator {
public:
    UdpEmulator(std::uint8_t model, std::string identification, std::string name = "MT-310");
    ~UdpEmulator();
    // bindAddr 0 = any address of the namespace.
    bool Start(std::uint32_t bindAddr = 0);
    void Stop();
    ControllerModel& Model() { return model_; }
    int ProbesSeen() const { return probes_.load(); }
    bool WaitForFrames(std::size_t count, int timeoutMs = 3000);
    bool WaitForProbes(int count, int timeoutMs = 3000);
    // The next `count` datagrams whose command (byte 2) is `command` are
    // lost on the way: the controller neither sees nor answers them.
    void Lose(std::uint8_t command, int count = 1);
    int LostCount() const { return lost_.load(); }
    // The text the emulator answers a probe with: fields separated by "&",
    // the identification text at offset 24.
    static std::string DiscoveryReply(const std::string& identification, const std::string& name);

    // Network traffic of every UDP emulator, for a clock driver: datagrams
    // sent to the tool's port (8090 or 8091; a test's own sends are noted
    // with NoteSentTo), and the tool's datagrams taken and answered.
    static std::uint64_t SentTo(std::uint16_t port);
    static void NoteSentTo(std::uint16_t port);
    static std::uint64_t FramesHandled();
    // Probes broadcast since each running emulator bound to any address
    // started that it has not answered yet, over all of them.
    static std::uint64_t ProbesUnanswered();
    // On the virtual clock a slow answer waits in the emulator's outbox
    // (answers go one at a time, each after the one before): whether any is
    // due by virtual ms and not yet sent, over all emulators.
    static bool AnswersDueBy(std::uint32_t ms);

private:
    void Run();
    ControllerModel model_;
    std::string identification_;
    std::string name_;
    int fd_ = -1;
    std::atomic<bool> stop_{false};
    std::atomic<int> probes_{0};
    std::uint64_t broadcastsBefore_ = 0;
    bool hearsBroadcasts_ = false;
    std::mutex loseMu_;
    std::map<std::uint8_t, int> toLose_;  // guarded by loseMu_
    std::atomic<int> lost_{0};
    struct Queued {
        std::uint32_t due;
        std::vector<Bytes> replies;
        std::uint16_t port;  // network order
        std::uint32_t addr;
    };
    std::vector<Queued> outbox_;  // the emulator's thread only
    std::uint32_t busyUntil_ = 0;
    std::uint32_t lastNow_ = 0;
    void SendDue();
    std::thread thread_;
};

// Bounded wait on a condition, polling every millisecond of real time.
bool WaitFor(const std::function<bool()>& pred, int timeoutMs);

}  // namespace testsupport
