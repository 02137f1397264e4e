// A serial port over termios: raw 8N1, exclusive, any baud rate from 4800 to
// 115200 including 14400 and 56000.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class SerialPort {
public:
    SerialPort();
    ~SerialPort();
    SerialPort(const SerialPort&) = delete;
    SerialPort& operator=(const SerialPort&) = delete;

    // Opens a device path (a pseudo-terminal too) for exclusive use, raw,
    // 8 data bits, no parity, one stop bit, 9600 baud, both queues emptied.
    // On failure returns false and, when reason is given, the system's reason
    // in words (e.g. "Permission denied").
    bool Open(const std::string& path, std::string* reason = nullptr);
    // Waits for the calls using the port on other threads, which it wakes
    // first, so none is left on a closed (or reused) descriptor.
    void Close();
    bool IsOpen() const;
    // The device has gone (a USB adapter pulled): a read, write, wait or
    // queue count found it hung up or failing. The port stays open, and
    // useless, until Close, which clears this.
    bool IsLost() const;

    // Waits until what was written has left (bounded by its wire time), then
    // applies the rate. False for a closed port or a rate the device refuses.
    bool SetBaudRate(int rate);
    int BaudRate() const;

    // Bytes waiting to be read and bytes not yet sent. False when the port is
    // closed or the device has gone (a USB adapter pulled).
    bool QueueCounts(std::size_t* in, std::size_t* out) const;

    // Discards what has arrived and not been read.
    void PurgeRx();
    // The transmit purge never cuts a frame that was written: it only waits
    // (bounded by wire time) until written bytes have left.
    void PurgeTx();

    // Writes the whole buffer within timeoutMs; returns the bytes written, 0
    // on failure. Writes are serialised: a second write waits for the first.
    int Write(const std::uint8_t* data, std::size_t len, int timeoutMs);
    // Reads at most max bytes, waiting at most timeoutMs for the first one;
    // returns the count, 0 when nothing came or the read failed.
    int Read(std::uint8_t* buf, std::size_t max, int timeoutMs);
    // Waits at most timeoutMs for input; true when bytes are waiting.
    bool WaitReadable(int timeoutMs);

    struct Impl;
private:
    std::unique_ptr<Impl> impl_;
};

// Bytes written through every SerialPort of the process so far, so a test
// can tell when all of them have reached the other end.
std::uint64_t SerialBytesWritten();

// Serial ports the system has, as device paths ("/dev/ttyUSB0"), in a stable
// order: ttyS ports backed by a real UART, ttyUSB, ttyACM, ttyAMA, rfcomm.
// An entry without a name or without a device node is not listed. The roots
// are parameters so tests can give a fake tree.
std::vector<std::string> ListSerialPorts(const std::string& sysClassTty = "/sys/class/tty",
                                         const std::string& devRoot = "/dev");

}  // namespace platform
