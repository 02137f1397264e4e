// A pseudo-terminal pair for tests: the code under test opens the slave path
// as its serial port, the test (or the controller emulator) talks through
// the master descriptor.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

class PtyPair {
public:
    PtyPair() = default;
    ~PtyPair();
    PtyPair(const PtyPair&) = delete;
    PtyPair& operator=(const PtyPair&) = delete;

    // Opens a new pair; the slave is set raw. The pair keeps a descriptor of
    // the slave open itself, so the master does not read hang-ups while the
    // code under test has the slave closed. False on failure.
    bool Open();

    int Master() const { return master_; }
    const std::string& SlavePath() const { return slavePath_; }

    // Reads what has arrived at the master, waiting at most timeoutMs for
    // the first byte. Empty on timeout, on a hang-up (it then still waits
    // out its time) or when the master is closed.
    std::vector<std::uint8_t> Read(std::size_t max, int timeoutMs);
    // Reads until exactly n bytes have arrived or timeoutMs has passed;
    // returns what came.
    std::vector<std::uint8_t> ReadExactly(std::size_t n, int timeoutMs);
    // Writes everything to the master within timeoutMs.
    bool Write(const std::uint8_t* data, std::size_t len, int timeoutMs = 1000);
    bool Write(const std::vector<std::uint8_t>& bytes, int timeoutMs = 1000) {
        return Write(bytes.data(), bytes.size(), timeoutMs);
    }

    // Closes the master: to the slave's user the device has gone.
    void CloseMaster();
    // Closes the pair's own slave descriptor.
    void CloseSlave();

private:
    int master_ = -1;
    int slave_ = -1;
    std::string slavePath_;
};

}  // namespace testsupport
