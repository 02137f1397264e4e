// A full configuration save and load at "高速" (115200 baud) against an
// emulated controller that takes the wire time of every byte it hears and
// answers. Prints each job's time as a ratio to the least it can take: the
// wire time of every frame at the speed in use, the receive worker's pass
// pause where an exchange is shorter than it, one quiet-line step per answer
// and the pause after a load's end message. Target: at most 1.1 each; it
// exits 1 otherwise.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

#include <QEventLoop>
#include <QObject>
#include <QTimer>

#include "app/vantor_dlg.h"
#include "link/com_link.h"
#include "link/frame_buffers.h"
#include "link/link_state.h"
#include "link/workers.h"
#include "platform/dialog.h"
#include "platform/message_box.h"
#include "platform/testing.h"
#include "res/dialogs/main_window.h"
#include "res/resources.h"
#include "tests/support/emulator.h"
#include "tests/support/file_dialog_answerer.h"
#include "tests/support/memory_store.h"

namespace {
namespace ids = res::main_window;
namespace pt = platform::testing;
using Clock = std::chrono::steady_clock;

// The controller's areas: lights, air conditioners, central control.
constexpr int kBlocks[3] = {48, 16, 16};
constexpr int kAllBlocks = kBlocks[0] + kBlocks[1] + kBlocks[2];

constexpr double kPassPauseMs = 5;
constexpr double kQuietStepMs = 10;
constexpr double kAfterLoadEndMs = 150;
constexpr int kRequest = 8, kCount = 10, kRecord = 527, kAck = 10, kSpeedFrame = 20;

double WireMs(int bytes, int baud) { return bytes * 10.0 * 1000.0 / baud; }

// One exchange: the request goes out whole, then the answer comes while the
// receive worker makes its pass pause (whichever takes longer), then one
// quiet-line step ends its reception.
double ExchangeMs(int request, int answer, int baud) {
    return WireMs(request, baud) + std::max(WireMs(answer, baud), kPassPauseMs) + kQuietStepMs;
}

double SaveModelMs() {
    double ms = ExchangeMs(kSpeedFrame, kSpeedFrame, 9600);  // the speed up, from the window
    for (int blocks : kBlocks) {
        ms += ExchangeMs(kRequest, kCount, 115200);
        ms += blocks * ExchangeMs(kRequest, kRecord, 115200);
    }
    return ms + ExchangeMs(kSpeedFrame, kSpeedFrame, 115200);  // and back
}

double LoadModelMs() {
    double ms = ExchangeMs(kSpeedFrame, kSpeedFrame, 9600);
    ms += kAllBlocks * ExchangeMs(kRecord, kAck, 115200);
    // The port goes back with the controller's answer to the speed back.
    return ms + kAfterLoadEndMs + ExchangeMs(kSpeedFrame, kSpeedFrame, 115200);
}

// Waits in a real event loop, as the window does, so that a call the worker
// hands to the GUI thread runs at once (a polling wait would add its period
// to every hand-over).
bool WaitInEventLoop(const std::function<bool()>& pred, int ms) {
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (pred()) loop.quit();
    });
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    poll.start(2);
    loop.exec();
    return pred();
}

struct Boxes {
    std::mutex mu;
    std::vector<std::string> texts;
    std::size_t Count() {
        std::lock_guard lock(mu);
        return texts.size();
    }
    std::string Last() {
        std::lock_guard lock(mu);
        return texts.empty() ? std::string() : texts.back();
    }
};
}  // namespace

int main(int argc, char** argv) {
    platform::InitGuiForTests(argc, argv);
    res::InitResources();
    Boxes boxes;
    platform::SetMessageBoxHandler([&](const platform::MessageBoxRecord& r) {
        std::lock_guard lock(boxes.mu);
        boxes.texts.push_back(r.text);
        return platform::IDOK;
    });
    testsupport::SerialEmulator emu(0xA7);
    if (!emu.Start()) {
        std::fprintf(stderr, "no pseudo-terminal\n");
        return 2;
    }
    // The parameter answer of the connect: normal speed 9600.
    emu.Model().SetHandler(0xD5, [](const testsupport::Bytes&) {
        testsupport::Bytes f = {0xFD, 0x14, 0xD5, 0xA7, 0x00, 0x96, 0x00, 0x01, 0x01, 0x00,
                                0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
        testsupport::SealFrame(f);
        return std::vector<testsupport::Bytes>{f};
    });
    testsupport::MemoryStore store(emu.Model());
    for (int k = 0; k < 3; ++k) store.Fill(static_cast<std::uint8_t>(k + 1), kBlocks[k]);
    testsupport::FileDialogAnswerer files;
    const std::string path = "/tmp/vantor_bench_" + std::to_string(::getpid()) + ".qlt";

    double saveMs = -1, loadMs = -1;
    bool whole = false;
    std::string failure;
    pt::WhenModal([&](platform::Dialog& dlg) {
        pt::TypeText(dlg, ids::kSerialPortList, emu.SlavePath());
        pt::Click(dlg, ids::kSerialConnect);
        if (!pt::WaitUntil([&] { return g_ParameterRecordArrived.load(); }, 5000)) {
            failure = "no controller";
            dlg.EndDialog(0);
            return;
        }
        pt::WaitUntil([] { return false; }, 500);  // the connect's exchanges pass
        store.Pace(true);
        pt::Click(dlg, ids::kHighSpeed);

        auto job = [&](int button, const char* done) {
            files.Answer(path);
            const auto t0 = Clock::now();
            pt::Click(dlg, button);
            // A load's question is answered inside the click: the job's word
            // is the first box after it.
            const std::size_t before = boxes.Count();
            const bool ended = WaitInEventLoop(
                [&] { return boxes.Count() > before && store.Speed() == 0x96 && g_ComLink.BaudRate() == 9600; },
                60000);
            const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
            if (!ended || boxes.Last() != done) {
                failure = std::string("job ended with \"") + boxes.Last() + "\"";
                return -1.0;
            }
            pt::WaitUntil([] { return false; }, 300);
            return ms;
        };
        saveMs = job(ids::kSaveConfig, "保存完成!");
        if (saveMs > 0) {
            pt::Click(dlg, ids::kAreaAll);
            const std::size_t mark = store.TransferFrames().size();
            loadMs = job(ids::kLoadConfig, "加载完成!");
            // Every record of the file went out, once.
            std::set<std::pair<int, int>> written;
            const auto frames = store.TransferFrames();
            std::size_t records = 0;
            for (std::size_t i = mark; i < frames.size(); ++i) {
                if (frames[i][0] != 0xAA) continue;
                ++records;
                written.insert({frames[i][8], frames[i][9] * 256 + frames[i][10]});
            }
            whole = loadMs > 0 && records == kAllBlocks && written.size() == kAllBlocks;
        }
        g_ComLink.CloseSerial();
        dlg.EndDialog(0);
    });
    g_MainDlg.DoModal();
    for (platform::WorkerThread* w : {&g_SerialReceiveThread, &g_DiscoveryThread, &g_NetReceiveThread}) w->Stop();
    emu.Stop();
    std::remove(path.c_str());
    platform::SetMessageBoxHandler(nullptr);

    if (!failure.empty() || !whole) {
        std::printf("transfer at 115200: %s\n", failure.empty() ? "the load did not send every record once" : failure.c_str());
        return 1;
    }
    const double saveRatio = saveMs / SaveModelMs(), loadRatio = loadMs / LoadModelMs();
    std::printf("save of %d blocks at 115200: %.0f ms, least %.0f ms, ratio %.3f (target <= 1.1)\n", kAllBlocks, saveMs,
                SaveModelMs(), saveRatio);
    std::printf("load of %d blocks at 115200: %.0f ms, least %.0f ms, ratio %.3f (target <= 1.1)\n", kAllBlocks, loadMs,
                LoadModelMs(), loadRatio);
    return saveRatio <= 1.1 && loadRatio <= 1.1 ? 0 : 1;
}
