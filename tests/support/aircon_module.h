// The controller's air-conditioner adapter for the serial emulator: it keeps
// the adapter's configuration and two units, answers the CF frames with CA
// status frames and, while a split test runs, plays the line's traffic.
// Every frame goes out on its own, a gap apart, as the module sends them.
//
// The frames are played by a worker of the tool's own kind that sleeps on
// the tool's clock: under a DrivenClock every gap counts virtual ms and the
// clock waits for the player as it waits for the tool's workers, so each
// frame comes at the same virtual time however busy the machine is. (On
// real time nothing waits for the tool to parse a frame before the next.)
#pragma once
#include <array>
#include <cstdint>
#include <deque>
#include <mutex>
#include <vector>

#include "platform/thread.h"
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
    void Play();

    SerialEmulator& emu_;
    const int gapMs_;
    mutable std::mutex mu_;
    Config config_;
    std::array<Unit, 2> units_{};
    Bytes baudReport_;
    std::vector<Bytes> traffic_;
    std::deque<Bytes> outbox_;
    bool running_ = false;
    bool baudDue_ = false;
    std::size_t next_ = 0;
    int sent_ = 0;
    platform::WorkerThread player_;
};

}  // namespace testsupport
