// The screens of this executable, set before the GUI starts: the laptop's
// 1366 x 768 one (the primary) and, right of it, a smaller 1024 x 768 one.
#pragma once
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include <unistd.h>

#include "platform/types.h"

namespace laptop {

inline constexpr int kWidth = 1366, kHeight = 768;
inline constexpr int kSmallLeft = kWidth, kSmallWidth = 1024, kSmallHeight = 768;

// False where another platform than the offscreen one draws the windows.
inline bool UseLaptopScreens() {
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    if (platform && std::string_view(platform) != "offscreen") return false;
    static char path[] = "/tmp/laptop_screens_XXXXXX";
    const int fd = mkstemp(path);
    if (fd < 0) return false;
    const std::string config = "{\"screens\": [{\"name\": \"laptop\", \"x\": 0, \"y\": 0, \"width\": " +
                               std::to_string(kWidth) + ", \"height\": " + std::to_string(kHeight) +
                               "}, {\"name\": \"small\", \"x\": " + std::to_string(kSmallLeft) +
                               ", \"y\": 0, \"width\": " + std::to_string(kSmallWidth) +
                               ", \"height\": " + std::to_string(kSmallHeight) + "}]}";
    const bool written = write(fd, config.data(), config.size()) == static_cast<ssize_t>(config.size());
    close(fd);
    std::atexit([] { std::remove(path); });
    if (!written) return false;
    setenv("QT_QPA_PLATFORM", (std::string("offscreen:configfile=") + path).c_str(), 1);
    return true;
}

inline const bool kScreens = UseLaptopScreens();

inline std::string Show(const platform::Rect& r) {
    return "(" + std::to_string(r.left) + "," + std::to_string(r.top) + ")-(" + std::to_string(r.right) + "," +
           std::to_string(r.bottom) + ")";
}

inline bool Inside(const platform::Rect& inner, const platform::Rect& outer) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

}  // namespace laptop
