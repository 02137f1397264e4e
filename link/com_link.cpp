#include "link/com_link.h"

#include <atomic>
#include <cstdio>

#include "link/awaited_replies.h"
#include "link/link_state.h"
#include "link/device_commands.h"
#include "link/net_workers.h"
#include "link/workers.h"
#include "platform/clock.h"
#include "platform/message_box.h"

ComLink g_ComLink;
platform::SerialPort g_ComPort;
std::atomic<int> g_PortOpen{0};
std::atomic<int> g_LinkKind{kLinkSerial};
platform::UdpSocket g_SendSocket;
platform::UdpSocket g_DiscoverySocket;
platform::UdpSocket g_DataSocket;
std::atomic<platform::SockAddr> g_DeviceAddr{platform::SockAddr{0, kControllerPort}};
platform::SockAddr g_DiscoveryRecvAddr{platform::kAnyAddress, kDiscoveryPort};
platform::SockAddr g_DataRecvAddr{platform::kAnyAddress, kDataPort};
std::atomic<platform::SockAddr> g_LastDataSenderAddr{};

namespace {
constexpr int kWriteWaitMs = 100;
constexpr int kReadWaitMs = 2000;
const platform::Byte kDiscoveryProbe[10] = {'l', 'i', 'n', 'k', 0, 0, 0, 0, 0, 0};
// Set while this thread parses a reply whose input is not flushed yet.
thread_local bool t_inputFlushDue = false;
// Serial sends from any thread; a parse that sees another thread send
// leaves the input alone, for the answer to that send may be in it.
std::atomic<unsigned> g_serialSends{0};
thread_local unsigned t_sendsAtParseStart = 0;
thread_local bool t_receiveMarked = false;

std::atomic<unsigned> g_linkEpoch{0};
thread_local bool t_inParse = false;
thread_local unsigned t_parseEpoch = 0;
thread_local bool t_parseOutlived = false;
}  // namespace

void NewLinkEpoch() { g_linkEpoch.fetch_add(1); }
unsigned LinkEpoch() { return g_linkEpoch.load(); }

bool SleepOrEndParse(std::uint32_t ms) {
    platform::Sleep(ms);
    if (t_inParse && g_linkEpoch.load() != t_parseEpoch) t_parseOutlived = true;
    return !t_parseOutlived;
}

bool RunParse(const std::function<void()>& parse) {
    t_parseEpoch = g_linkEpoch.load();
    struct InParse {
        InParse() { t_inParse = true; }
        ~InParse() { t_inParse = false; }
    };
    t_parseOutlived = false;
    {
        InParse scope;
        parse();
    }
    if (!t_parseOutlived) return true;
    // Left as an early end: the new connection's queues are its own.
    EndReplyParse(false);
    t_parseOutlived = false;
    return false;
}

int ComLink::OpenSerial(const std::string& portName) {
    // The name is a device path and is opened as given.
    std::string reason;
    if (!g_ComPort.Open(portName, &reason)) {
        std::string text = kSerialOpenFailedText;
        if (!reason.empty()) text += "\n" + reason;
        platform::MessageBox(text);
        return 0;
    }
    g_PortOpen = 1;
    NewLinkEpoch();
    baudRate_ = 9600;
    g_ComPort.SetBaudRate(9600);
    g_ComPort.PurgeRx();
    g_ComPort.PurgeTx();
    if (g_SerialReceiveThread.IsCreated()) g_SerialReceiveThread.Resume();
    return 1;
}

void ComLink::CloseSerial() {
    NewLinkEpoch();
    if (g_SerialReceiveThread.IsCreated()) g_SerialReceiveThread.Suspend();
    g_ComPort.Close();
}

int ComLink::Send(const platform::Byte* buffer, int length) {
    if (buffer == nullptr || length <= 0) return 0;
    // A parse that outlived its link sends nothing into the next one.
    if (t_parseOutlived) return 0;
    // The last net under the pages' own refusals: nothing but the job's own
    // frames and what replies call for reaches a line the job owns.
    if (!SendMayTakeLine()) return 0;
    // A restarting controller hears nothing.
    WaitOutRestart();
    // Before it goes: its answer may be parsed before the write returns.
    NoteRequestSent(buffer, length);
    if (g_LinkKind == kLinkNet) {
        // No controller found yet: nobody to send to.
        const platform::SockAddr to = g_DeviceAddr.load();
        if (to.addr == 0) return 0;
        return g_SendSocket.SendTo(to, buffer, static_cast<std::size_t>(length));
    }
    if (t_inputFlushDue) {
        g_ComPort.PurgeRx();
        t_inputFlushDue = false;
    }
    g_serialSends.fetch_add(1);
    return g_ComPort.Write(buffer, static_cast<std::size_t>(length), kWriteWaitMs);
}

int ComLink::Read(platform::Byte* buffer) {
    std::size_t in = 0, out = 0;
    if (!g_ComPort.QueueCounts(&in, &out) || in == 0) return 0;
    const std::size_t want = in < kSerialReadMax ? in : kSerialReadMax;
    return g_ComPort.Read(buffer, want, kReadWaitMs);
}

bool ComLink::HasLineSpeed() const { return g_LinkKind != kLinkNet; }
bool ComLink::IsNetwork() const { return g_LinkKind == kLinkNet; }

void ComLink::SetBaudRate(int rate) {
    if (!HasLineSpeed()) return;
    baudRate_ = rate;
    g_ComPort.SetBaudRate(rate);
}

bool ComLink::IsOpen() const { return g_LinkKind == kLinkNet || g_ComPort.IsOpen(); }

int ComLink::EnumSerialPorts(std::vector<std::string>& ports) {
    for (auto& name : platform::ListSerialPorts()) {
        if (!name.empty()) ports.push_back(std::move(name));
    }
    return static_cast<int>(ports.size());
}

void ComLink::OpenNet() {
    if (!platform::StartSockets()) {
        std::fputs(kSocketsFailedText, stdout);
        std::fflush(stdout);
        return;
    }
    StartDiscovery();
    platform::UdpSocket probe;
    if (probe.Open() && probe.EnableBroadcast()) {
        probe.SendTo(platform::SockAddr{platform::kBroadcastAddress, kControllerPort}, kDiscoveryProbe,
                     sizeof kDiscoveryProbe);
    }
    probe.Close();
    if (g_DiscoveryThread.IsCreated()) g_DiscoveryThread.Resume();
}

void ComLink::CloseNet() {
    NewLinkEpoch();
    if (g_NetReceiveThread.IsCreated()) g_NetReceiveThread.Suspend();
    if (g_DiscoveryThread.IsCreated()) g_DiscoveryThread.Suspend();
    g_SendSocket.Close();
    g_DiscoverySocket.Close();
    g_DataSocket.Close();
}

void PurgeTransmit() {
    if (g_LinkKind == kLinkSerial) g_ComPort.PurgeTx();
}

void MarkReceiveStart() {
    t_sendsAtParseStart = g_serialSends.load();
    t_receiveMarked = true;
}

void ContinueReceive() { t_receiveMarked = true; }

void BeginReplyParse() {
    t_inputFlushDue = g_LinkKind == kLinkSerial;
    if (!t_receiveMarked) t_sendsAtParseStart = g_serialSends.load();
    t_receiveMarked = false;
}

void EndReplyParse(bool commonEnd) {
    const bool flushDue = t_inputFlushDue && g_serialSends.load() == t_sendsAtParseStart;
    t_inputFlushDue = false;
    if (!commonEnd || t_parseOutlived || g_LinkKind != kLinkSerial) return;
    if (flushDue) g_ComPort.PurgeRx();
    g_ComPort.PurgeTx();
}
