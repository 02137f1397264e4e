#include <algorithm>
#include <array>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "platform/serial_port.h"

namespace platform {

namespace {

namespace fs = std::filesystem;

// Kinds of serial device, in the order they are listed.
constexpr std::array<std::string_view, 5> kKinds = {"ttyS", "ttyUSB", "ttyACM", "ttyAMA", "rfcomm"};

struct Port {
    std::size_t kind;
    unsigned long number;
    std::string name;
};

// "ttyUSB10" -> kind 1, number 10. Only a known prefix followed by digits
// counts, so ttySAC0 or ttyS are not taken for ttyS ports.
bool ParseName(const std::string& name, Port* port) {
    for (std::size_t k = 0; k < kKinds.size(); ++k) {
        const auto prefix = kKinds[k];
        if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) continue;
        const std::string digits = name.substr(prefix.size());
        if (digits.size() > 9 || !std::all_of(digits.begin(), digits.end(),
                                              [](unsigned char c) { return std::isdigit(c); })) {
            continue;
        }
        port->kind = k;
        port->number = std::stoul(digits);
        port->name = name;
        return true;
    }
    return false;
}

bool Exists(const fs::path& p) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(p, ec)) && !ec;
}

// The 8250 driver registers placeholder ttyS ports with no UART behind
// them; they report type 0 (unknown). Without a type file, a port that only
// hangs off the serial8250 platform device is taken for such a placeholder.
bool HasRealUart(const fs::path& entry) {
    std::ifstream typeFile(entry / "type");
    if (typeFile) {
        long type = 0;
        if (!(typeFile >> type)) return false;
        return type != 0;
    }
    std::error_code ec;
    if (!Exists(entry / "device" / "driver")) return false;
    const fs::path device = fs::canonical(entry / "device", ec);
    const std::string deviceName = ec ? fs::read_symlink(entry / "device", ec).filename().string()
                                      : device.filename().string();
    return deviceName != "serial8250";
}

}  // namespace

std::vector<std::string> ListSerialPorts(const std::string& sysClassTty, const std::string& devRoot) {
    std::vector<Port> ports;
    std::error_code ec;
    fs::directory_iterator it(sysClassTty, ec);
    if (ec) return {};
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        if (ec) break;
        const fs::path entry = it->path();
        Port port;
        if (!ParseName(entry.filename().string(), &port)) continue;
        if (!Exists(entry / "device")) continue;       // a virtual terminal, not hardware
        if (port.kind == 0 && !HasRealUart(entry)) continue;
        if (!Exists(fs::path(devRoot) / port.name)) continue;  // no device node
        ports.push_back(std::move(port));
    }
    std::sort(ports.begin(), ports.end(), [](const Port& a, const Port& b) {
        if (a.kind != b.kind) return a.kind < b.kind;
        if (a.number != b.number) return a.number < b.number;
        return a.name < b.name;
    });
    std::vector<std::string> paths;
    paths.reserve(ports.size());
    for (const auto& p : ports) paths.push_back(devRoot + "/" + p.name);
    return paths;
}

}  // namespace platform
