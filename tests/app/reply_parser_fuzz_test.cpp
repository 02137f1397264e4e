// A bounded random run of the reply parser: valid replies of every kind,
// mutated (bytes flipped, length byte lying, cut short, garbage behind),
// and plain garbage. Nothing may read or write outside the buffers; the
// sanitizer build turns any such access into a failure. With nothing edited
// or copied, no reply makes the tool write a record into the controller.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <cstring>
#include <random>
#include <vector>

#include <netinet/in.h>
#include <sys/socket.h>

#include "app/vantor_dlg.h"
#include "central/amplifier_codes_dialog.h"
#include "link/frame_buffers.h"
#include "movinghead/moving_head_scene_dialog.h"
#include "movinghead/moving_head_sound_dialog.h"
#include "platform/testing.h"
#include "scenes/dimming_dialog.h"
#include "scenes/scene_editor.h"
#include "sound/cheer_boo_dialog.h"
#include "link/com_link.h"
#include "link/net_workers.h"
#include "platform/clock.h"
#include "protocol/frames.h"
#include "link/link_state.h"
#include "platform/udp_socket.h"
#include "tests/support/emulator.h"
#include "tests/support/message_box_recorder.h"

using testsupport::Bytes;

namespace {

struct Shape {
    Bytes head;
    std::size_t length;
    bool sealed;  // sum in the last byte
};

// One shape per recognised kind, and a few near misses.
std::vector<Shape> Shapes() {
    std::vector<Shape> s;
    auto fd = [&](std::uint8_t len, std::initializer_list<std::uint8_t> commands) {
        for (std::uint8_t c : commands) s.push_back({{0xFD, len, c}, len, true});
    };
    fd(0x08, {0xC9, 0xCB, 0xC7, 0xF3, 0xF4, 0x9B, 0xF8, 0xF9, 0x00});
    fd(0x0A, {0xC9, 0xCB, 0xC7, 0x9B, 0x9C, 0x9D, 0xFE, 0x82, 0x80, 0x00});
    fd(0x14, {0xD5, 0xD0, 0xCA, 0xC8, 0xD4, 0x00});
    fd(0x30, {0xE2, 0x00});
    fd(0x40, {0xC1, 0xC2, 0xC4, 0xD3, 0xD6, 0xD7, 0xF2, 0xF1, 0x90, 0x9B, 0x92, 0x93, 0x9E, 0x9F, 0xF5, 0xF7, 0x00});
    fd(0x48, {0xC6, 0x00});
    fd(0x5A, {0xDB});
    s.push_back({{0xFD, 0x08, 0x9B, 0x00, 100}, 8, true});
    s.push_back({{0xFC, 0xA3, 0x00, 0x00, 0xB9}, 8, false});
    s.push_back({{0xFB, 0x03, 0xC0}, 40, false});
    s.push_back({{0xCA, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xB9}, 9, false});
    s.push_back({{0xBB, 0x00, 0x00, 0x00, 0x25, 0x80, 0xCC}, 8, false});
    s.push_back({{0x30}, 64, false});
    s.push_back({{0xAA, 0xFF, 0x55, 0xAA, 0x02, 0x0F, 0x81}, 527, false});
    return s;
}

Bytes Build(const Shape& shape, std::mt19937& rng) {
    Bytes f(shape.length);
    for (auto& byte : f) byte = static_cast<std::uint8_t>(rng());
    std::copy(shape.head.begin(), shape.head.end(), f.begin());
    if (shape.head[0] == 0xFD) {
        // Plausible payloads: small indexes, lines of text.
        for (std::size_t i = 4; i < f.size() && i < 14; ++i)
            if (rng() % 2) f[i] = static_cast<std::uint8_t>(rng() % 8);
    }
    if (shape.head[0] == 0xFB) f[27] = 0xFC;
    if (shape.head[0] == 0xAA) {
        unsigned sum = 0;
        for (int i = 0; i < 523; ++i) sum += f[static_cast<std::size_t>(i)];
        f[523] = static_cast<std::uint8_t>(sum);
        f[524] = 0xFF;
        f[525] = 0x88;
        f[526] = 0x89;
    }
    if (shape.sealed) testsupport::SealFrame(f);
    return f;
}

// Catches what the parser sends to the controller addressed, on loopback.
class SentCatcher {
public:
    bool Open() {
        if (!rx_.Open() || !rx_.Bind(0, kLoopback) || !g_SendSocket.Open()) return false;
        sockaddr_in a{};
        socklen_t len = sizeof a;
        if (getsockname(rx_.Fd(), reinterpret_cast<sockaddr*>(&a), &len) != 0) return false;
        g_DeviceAddr = platform::SockAddr{kLoopback, ntohs(a.sin_port)};
        return true;
    }
    ~SentCatcher() {
        g_SendSocket.Close();
        rx_.Close();
    }
    // The record writes among the frames sent since the last call: scene,
    // effects, parameters, code rows, steps, the amplifier table.
    std::vector<std::string> Writes() {
        std::vector<std::string> writes;
        std::uint8_t buf[2048];
        for (int n; (n = rx_.RecvFrom(buf, sizeof buf, nullptr, 0)) > 0;) {
            static constexpr std::uint8_t kWrites[] = {0xC2, 0xC8, 0xD0, 0xD2, 0xE1, 0xD7};
            if (n > 2 && buf[0] == 0xFA && std::find(std::begin(kWrites), std::end(kWrites), buf[2]) != std::end(kWrites)) {
                char text[64];
                std::snprintf(text, sizeof text, "FA %02X %02X %02X %02X (%d bytes)", buf[1], buf[2], buf[3], buf[4], n);
                writes.emplace_back(text);
            }
        }
        return writes;
    }

private:
    static constexpr std::uint32_t kLoopback = 0x7F000001;
    platform::UdpSocket rx_;
};

// One buffer as a receive worker might leave it.
BYTE g_Input[kRxBufferSize];

// A random reply in g_Input, the rest of it zero or left over.
void Fill(const std::vector<Shape>& shapes, std::mt19937& rng) {
    BYTE* b = g_Input;
    const unsigned how = rng() % 10;
    if (how == 0) {  // garbage of any length, or the whole buffer
        const std::size_t n = rng() % 3 == 0 ? kRxBufferSize : rng() % kRxBufferSize;
        for (std::size_t i = 0; i < n; ++i) b[i] = static_cast<std::uint8_t>(rng());
        return;
    }
    if (how == 1) {
        std::memset(b, 0xFF, kRxBufferSize);
        b[0] = 0xFD;
        b[1] = static_cast<std::uint8_t>(rng());
        b[2] = static_cast<std::uint8_t>(rng());
        return;
    }
    // What the last reply left behind stays, or is zeroed as on the serial link.
    if (rng() % 2) std::memset(b, 0, kRxBufferSize);
    Bytes f = Build(shapes[rng() % shapes.size()], rng);
    switch (rng() % 6) {
    case 0:  // valid
        break;
    case 1: {  // a few bytes flipped, the head included
        const unsigned flips = 1 + rng() % 4;
        for (unsigned i = 0; i < flips; ++i) f[rng() % f.size()] ^= static_cast<std::uint8_t>(1 + rng() % 255);
        break;
    }
    case 2:  // the length byte lies
        f[1] = static_cast<std::uint8_t>(rng());
        break;
    case 3:  // cut short
        f.resize(rng() % f.size());
        break;
    case 4:  // bad sum
        f.back() ^= 0x01;
        break;
    default:  // garbage behind it up to the buffer's end
        std::memcpy(b, f.data(), f.size());
        for (std::size_t i = f.size(); i < kRxBufferSize; ++i) b[i] = static_cast<std::uint8_t>(rng());
        return;
    }
    std::memcpy(b, f.data(), f.size());
}

TEST(ReplyParserFuzz, RandomAndMutatedRepliesStayInsideTheBuffers) {
    constexpr long kIterations = 1'000'000;
    const auto shapes = Shapes();
    std::mt19937 rng(20261215);

    // The branches' waits on the virtual clock; boxes answered at once.
    platform::virtual_clock::Install(true);
    g_LinkKind = kLinkNet;  // no port read; sends go to the catcher
    SentCatcher sent;
    ASSERT_TRUE(sent.Open());
    testsupport::MessageBoxRecorder boxes;

    const auto start = std::chrono::steady_clock::now();
    long done = 0;
    std::size_t shown = 0;
    for (; done < kIterations; ++done) {
        Fill(shapes, rng);
        g_MainDlg.ParseDeviceReply(g_Input, kRxBufferSize);
        if (done % 64 == 0) {
            ASSERT_EQ(sent.Writes(), std::vector<std::string>{}) << "after reply " << done;
        }
        if (done % 4096 == 0) {
            // Besides dropped records, only the moving-head ends say anything.
            for (const auto& text : boxes.Texts())
                ASSERT_TRUE(text == "数据未接收完全，请重新发送！" || text == "复制完成!" || text == "批量学习已完成 !")
                    << text;
            shown += boxes.Count();
            boxes.Clear();
        }
    }
    shown += boxes.Count();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%ld replies in %.1f s, %zu dropped with the message\n", done, seconds, shown);
    EXPECT_GT(shown, 0u);

    platform::virtual_clock::Uninstall();
    g_LinkKind = kLinkSerial;
    g_CentralOnlyMode = 0;
    g_DeviceType = 0;
    std::memset(g_RxBuffer, 0, kRxBufferSize);
    std::memset(g_DiscoveredDevices, 0, sizeof g_DiscoveredDevices);
}

// The same with the main window and every editor open, so the branches'
// display operations run on real controls.
TEST(ReplyParserFuzz, RandomRepliesWithTheEditorsOpen) {
    constexpr long kIterations = 50'000;
    const auto shapes = Shapes();
    std::mt19937 rng(20261216);
    platform::virtual_clock::Install(true);
    testsupport::MessageBoxRecorder boxes;
    long done = 0;
    platform::testing::WhenModal([&](platform::Dialog& main) {
        g_LinkKind = kLinkNet;
        SentCatcher sent;
        ASSERT_TRUE(sent.Open());
        platform::Dialog* editors[] = {&g_Dialog6, &g_Dialog5, &g_Dialog8, &g_Dialog9, &g_Dialog10, &g_Dialog7};
        for (platform::Dialog* d : editors) ASSERT_TRUE(d->Create(main));
        for (; done < kIterations; ++done) {
            Fill(shapes, rng);
            g_MainDlg.ParseDeviceReply(g_Input, kRxBufferSize);
            if (done % 64 == 0) {
            ASSERT_EQ(sent.Writes(), std::vector<std::string>{}) << "after reply " << done;
        }
            if (done % 1024 == 0) boxes.Clear();
        }
        for (platform::Dialog* d : editors) d->DestroyWindow();
        main.EndDialog(platform::Dialog::IDCANCEL_RESULT);
    });
    g_MainDlg.DoModal();
    EXPECT_EQ(done, kIterations);
    platform::virtual_clock::Uninstall();
    g_LinkKind = kLinkSerial;
    g_CentralOnlyMode = 0;
    g_DeviceType = 0;
    std::memset(g_RxBuffer, 0, kRxBufferSize);
    std::memset(g_DiscoveredDevices, 0, sizeof g_DiscoveredDevices);
}

}  // namespace
