/*
 * Emulates the controller's air-conditioner adapter on the CF frame family. Answer applies each CF
 * request to the stored configuration or to one of two units under mu_, and queues CA status
 * frames on outbox_. Play, on its own worker, sends at most one frame per gap. Queued status
 * frames go first; once a test has started, the baud report goes once and then the traffic list
 * plays round and round. The handler, the player and the test's getters and setters all share this
 * state through mu_.
 */
#include "tests/support/aircon_module.h"

#include "platform/clock.h"

namespace testsupport {

// The default traffic is one frame of each shape, with seeds 1, 2 and 3.
AirconModule::AirconModule(SerialEmulator& emu, int gapMs) : emu_(emu), gapMs_(gapMs) {
    baudReport_ = {0xBB, 0x00, 0x00, 0x00, 0x25, 0x80, 0xCC};
    traffic_ = {ShapeA(0xA0, 1), ShapeB(0xA0, 2), ShapeC(3)};
    emu_.Model().SetFamilyHandler(0xCF, [this](const Bytes& f) { return Answer(f); });
    player_.Create([this] { Play(); });
    player_.Resume();
}

// The CF handler is cleared before the player stops, the reverse of the constructor's order.
AirconModule::~AirconModule() {
    emu_.Model().SetFamilyHandler(0xCF, nullptr);
    player_.Stop();
}

void AirconModule::SetConfig(const Config& c) {
    std::lock_guard lock(mu_);
    config_ = c;
}
AirconModule::Config AirconModule::GetConfig() const {
    std::lock_guard lock(mu_);
    return config_;
}
void AirconModule::SetUnit(int unit, const Unit& u) {
    std::lock_guard lock(mu_);
    // Units are numbered 1 and 2; at() throws std::out_of_range for any other number.
    units_.at(static_cast<std::size_t>(unit - 1)) = u;
}
AirconModule::Unit AirconModule::GetUnit(int unit) const {
    std::lock_guard lock(mu_);
    return units_.at(static_cast<std::size_t>(unit - 1));
}
void AirconModule::SetTraffic(Bytes baudReport, std::vector<Bytes> frames) {
    std::lock_guard lock(mu_);
    baudReport_ = std::move(baudReport);
    traffic_ = std::move(frames);
}
bool AirconModule::TestRunning() const {
    std::lock_guard lock(mu_);
    return running_;
}
int AirconModule::TrafficSent() const {
    std::lock_guard lock(mu_);
    return sent_;
}

// Bytes 3.. count up from seed so that every frame reads differently.
Bytes AirconModule::ShapeA(std::uint8_t b2, std::uint8_t seed) {
    // The frame is 30 10 b2, then sixteen counted bytes at 3..18, then EE EE; with seed 1, byte 3
    // is 4 and byte 18 is 19.
    Bytes f(21);
    f[0] = 0x30;
    f[1] = 0x10;
    f[2] = b2;
    for (int i = 3; i < 19; ++i) f[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(seed + i);
    f[19] = f[20] = 0xEE;
    return f;
}
Bytes AirconModule::ShapeB(std::uint8_t b2, std::uint8_t seed) {
    Bytes f = ShapeA(b2, seed);
    // This is ShapeA with a trailing FF, so 22 bytes.
    f.push_back(0xFF);
    return f;
}
Bytes AirconModule::ShapeC(std::uint8_t seed) {
    // The frame is 23 bytes: 30 53 B0, seventeen counted bytes at 3..19, FF, then DD DD.
    Bytes f(23);
    f[0] = 0x30;
    f[1] = 0x53;
    f[2] = 0xB0;
    for (int i = 3; i < 20; ++i) f[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(seed + i);
    f[20] = 0xFF;
    f[21] = f[22] = 0xDD;
    return f;
}

// Called from Answer with mu_ already held, so it reads config_ without locking.
Bytes AirconModule::ConfigStatus() const {
    return {0xCA, 0x0A, config_.mode, config_.type, config_.powerOnDefault, config_.panel, config_.brand,
            config_.address, 0xB9};
}

Bytes AirconModule::UnitStatus(int unit) const {
    const Unit& u = units_[static_cast<std::size_t>(unit - 1)];
    return {0xCA, static_cast<std::uint8_t>(unit), 0x00, u.run, u.fan, u.room, u.set, u.exhaust, 0xB9};
}

std::vector<Bytes> AirconModule::Answer(const Bytes& f) {
    // Only nine-byte frames ending in B0 are taken, and byte 1 picks the target. Nothing is
    // returned: status frames go through outbox_, so Play spaces them like the rest of the line's
    // traffic.
    if (f.size() != 9 || f[8] != 0xB0) return {};
    std::lock_guard lock(mu_);
    const std::uint8_t target = f[1];
    if (target == 0x0A) {
        Config& c = config_;
        // A 04 at byte 3 marks a panel/address write; any other frame sets mode, type, power-on
        // default and brand. In both cases a zero field leaves its value unchanged.
        if (f[3] == 0x04) {
            if (f[5] != 0) c.panel = f[5];
            // FF clears the address to 0, since 0 itself means no change.
            if (f[7] != 0) c.address = f[7] == 0xFF ? 0 : f[7];
        } else {
            if (f[2] != 0) c.mode = f[2];
            if (f[3] != 0) c.type = f[3];
            if (f[4] == 0x01) c.powerOnDefault = 1;
            if (f[4] == 0x02) c.powerOnDefault = 0;
            // A 03 restores every default, including any mode or type this same frame just set;
            // brand is applied after the reset.
            if (f[4] == 0x03) c = Config{};
            if (f[6] != 0) c.brand = f[6];
        }
        outbox_.push_back(ConfigStatus());
        // An all-zero payload is a plain status query, so both units' status frames follow the
        // configuration.
        if (f[2] == 0 && f[3] == 0 && f[4] == 0 && f[5] == 0 && f[6] == 0 && f[7] == 0) {
            outbox_.push_back(UnitStatus(1));
            outbox_.push_back(UnitStatus(2));
        }
    } else if (target == 0x01 || target == 0x02) {
        Unit& u = units_[target - 1u];
        // The room temperature is never written here; only the status frame reports it.
        if (f[3] != 0) u.run = f[3];
        if (f[4] != 0) u.fan = f[4];
        if (f[6] != 0) u.set = f[6];
        if (f[7] != 0) u.exhaust = f[7];
        outbox_.push_back(UnitStatus(target));
    } else if (target == 0x60) {
        // Any byte 2 other than 01 stops the test. A stop keeps next_ and sent_, so TrafficSent
        // still counts the run that just ended. A start makes the baud report due and restarts the
        // traffic from its first frame.
        running_ = f[2] == 0x01;
        if (running_) {
            baudDue_ = true;
            next_ = 0;
            sent_ = 0;
        }
    }
    return {};
}

void AirconModule::Play() {
    // Between frames, and while there is nothing to send, one gap of the
    // tool's clock: the tool's worker sees a quiet line and parses each
    // frame alone.
    while (platform::WorkerCheckpoint()) {
        Bytes frame;
        {
            std::lock_guard lock(mu_);
            // The order is: queued status answers first, then the baud report once per start, then
            // the traffic, cycling by next_ modulo its size.
            if (!outbox_.empty()) {
                frame = std::move(outbox_.front());
                outbox_.pop_front();
            } else if (running_ && baudDue_) {
                frame = baudReport_;
                baudDue_ = false;
            } else if (running_ && !traffic_.empty()) {
                frame = traffic_[next_++ % traffic_.size()];
                ++sent_;
            }
        }
        // Inject and Sleep run outside the lock, so Answer and the accessors are not blocked for a
        // whole gap.
        if (!frame.empty()) emu_.Inject(frame);
        platform::Sleep(static_cast<std::uint32_t>(gapMs_));
    }
}

}  // namespace testsupport
