#include "link/serial_receive.h"

#include <cstddef>

#include "link/com_link.h"

namespace {

// The serial port as the receive pass sees it.
class SerialTransport : public LinkTransport {
public:
    bool IsOpen() override { return g_ComPort.IsOpen(); }
    // One look at the port while nothing arrives (an idle pass costs next
    // to nothing); the counts once something has.
    long Waiting() override {
        if (!g_ComPort.WaitReadable(0)) return g_ComPort.IsLost() ? -1 : 0;
        std::size_t in = 0, out = 0;
        if (!g_ComPort.QueueCounts(&in, &out) || g_ComPort.IsLost()) return -1;
        return static_cast<long>(in);
    }
    bool RepliesWhole() const override { return false; }
    int Read(platform::Byte* buffer, int) override { return g_ComLink.Read(buffer); }
    void Drop() override {
        g_PortOpen = 0;
        g_ComPort.Close();
    }
    bool Addressed() override { return true; }
    int Speed() const override { return g_ComLink.BaudRate(); }
    void SetSpeed(int rate) override { g_ComLink.SetBaudRate(rate); }
};

}  // namespace

void SerialReceiveThreadProc(LinkEvents& events) {
    SerialTransport port;
    RunReceivePass(port, events);
}
