// The controller's air-conditioner adapter for the serial emulator: it keeps
// the adapter's configuration and two units, answers the CF frames with CA
// status frames and, while a split test runs, plays the line's traffic.
// Every frame goes out on its own, a gap apart, as the module sends them.
#pragma once
#include <array>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "tests/support/emulator.h"

namespace testsupport {

class AirconModule {
public:
    struct Config {
        std::uint8_t mode = 1, type = 4, powerOnDefault = 1, panel = 1, brand = 1, address = 5;
    };
    struct Unit {
        std::uint8_t run = 0x6A, fan = 0x8A, room = 26, set = 24, exhaust = 0x51;
    };

    // Installs the CF handler on emu's model.
    explicit AirconModule(SerialEmulator& emu, int gapMs = 80);
    ~AirconModule();

    void SetConfig(const Config& c);
    Config GetConfig() const;
    void SetUnit(int unit, const Unit& u);
    Unit GetUnit(int unit) const;
    // The frames played in turn while a test runs (after the baud report).
    void SetTraffic(Bytes baudReport, std::vector<Bytes> frames);
    bool TestRunning() const;
    // Traffic frames sent since the last start.
    int TrafficSent() const;

    static Bytes ShapeA(std::uint8_t b2, std::uint8_t seed);
    static Bytes ShapeB(std::uint8_t b2, std::uint8_t seed);
    static Bytes ShapeC(std::uint8_t seed);

private:
    std::vector<Bytes> Answer(const Bytes& frame);
    Bytes ConfigStatus() const;
    Bytes UnitStatus(int unit) const;
    void Run();

    SerialEmulator& emu_;
    const int gapMs_;
    mutable std::mutex mu_;
    std::condition_variable wake_;
    Config config_;
    std::array<Unit, 2> units_{};
    Bytes baudReport_;
    std::vector<Bytes> traffic_;
    std::deque<Bytes> outbox_;
    bool running_ = false;
    bool baudDue_ = false;
    std::size_t next_ = 0;
    int sent_ = 0;
    bool stop_ = false;
    std::thread thread_;
};

}  // namespace testsupport
