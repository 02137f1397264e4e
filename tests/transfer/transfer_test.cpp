// Block transfers end to end: the real main window and serial receive
// worker, the emulator's memory areas behind a pty, files chosen by the test.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "app/settings_page.h"
#include "app/vantor_dlg.h"
#include "link/com_link.h"
#include "link/link_state.h"
#include "movinghead/moving_head_sound_dialog.h"
#include "platform/testing.h"
#include "protocol/frames.h"
#include "protocol/memory_block.h"
#include "tests/support/emulator.h"
#include "tests/support/file_dialog_answerer.h"
#include "tests/support/memory_store.h"
#include "tests/support/message_box_recorder.h"
#include "transfer/transfer_job.h"

namespace {

namespace pt = platform::testing;
using testsupport::Bytes;
using testsupport::MemoryStore;

constexpr int kAreaAircon = 1417, kAreaAll = 1690, kLoadConfig = 1414, kSaveConfig = 1415;

// A record as the tool stores it: AA FF FF AA 02 0F 80 A7 kind block data sum FF 88 89.
Bytes Stored(int kind, int block) {
    Bytes r = {0xAA, 0xFF, 0xFF, 0xAA, 0x02, 0x0F, 0x80, 0xA7, static_cast<std::uint8_t>(kind),
               static_cast<std::uint8_t>(block >> 8), static_cast<std::uint8_t>(block)};
    for (int i = 0; i < 512; ++i) r.push_back(MemoryStore::BlockByte(kind, block, i));
    unsigned sum = 0;
    for (auto x : r) sum += x;
    r.push_back(static_cast<std::uint8_t>(sum));
    r.insert(r.end(), {0xFF, 0x88, 0x89});
    return r;
}

Bytes DataOf(const Bytes& record) { return Bytes(record.begin() + 11, record.begin() + 523); }

Bytes ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

void WriteFile(const std::string& path, const Bytes& data) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
}

class TransferTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(emu_.Start());
        g_LinkKind = kLinkSerial;
        g_CentralOnlyMode = 0;
        g_DeviceType = 0xA7;
        g_RxFrameCount = 1;
        g_PendingCommand = 0;
        const BYTE cmd[8] = {0xFA, 0x08, 0xD5, 0xA7, 0x00, 0x00, 0x00, 0x7E};
        std::copy(cmd, cmd + 8, g_CommandFrame);
        // The controller's parameter answer of this connection, at 9600.
        const BYTE param[20] = {0xFD, 0x14, 0xD5, 0xA7, 0, 0x96, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
        std::copy(param, param + 20, g_ParameterRecord);
        g_ParameterRecordArrived = true;
        g_StaticSetDialog.m_BaudIndex = 1;
        dir_ = ::testing::TempDir() + "transfer_" + std::to_string(::getpid()) + "_";
    }

    void Run(const std::function<void(platform::Dialog&)>& fn) {
        pt::WhenModal([&](platform::Dialog& dlg) {
            EXPECT_EQ(g_ComLink.OpenSerial(emu_.SlavePath()), 1);
            for (int id : {1416, 1417, 1418, 1690, 1414, 1415, 1001, 1003, 1700, 1701}) dlg.Item(id).Enable(true);
            fn(dlg);
            g_ComLink.CloseSerial();
            if (!pt::EndRequested(g_MainDlg)) g_MainDlg.EndDialog(platform::Dialog::IDOK_RESULT);
        });
        g_MainDlg.DoModal();
    }

    // The block frames the emulator got, as (command or start byte, kind, block).
    std::vector<std::vector<int>> Requests() const {
        std::vector<std::vector<int>> out;
        for (const auto& f : store_.TransferFrames()) {
            if (f[0] == 0xAA) out.push_back({0xAA, f[8], f[9] * 256 + f[10]});
            else out.push_back({f[2], f[4], f[2] == 0x82 ? 0 : f[5] * 256 + f[6]});
        }
        return out;
    }

    testsupport::SerialEmulator emu_{0xA7};
    MemoryStore store_{emu_.Model()};
    testsupport::FileDialogAnswerer files_;
    std::string dir_;
};

}  // namespace

TEST_F(TransferTest, SaveWritesEveryAreaInOrderAndReturnsToNormalSpeed) {
    store_.Fill(1, 3);
    store_.Fill(2, 2);
    store_.Fill(3, 1);
    const std::string path = dir_ + "all.qlt";
    files_.Answer(path);
    testsupport::MessageBoxRecorder boxes;
    Run([&](platform::Dialog& dlg) {
        pt::Click(dlg, kSaveConfig);
        ASSERT_TRUE(boxes.WaitForCount(1, 10000));
        EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"保存完成!"});
        EXPECT_TRUE(pt::WaitUntil([&] { return store_.Speed() == 0x96 && g_ComLink.BaudRate() == 9600; }));
    });
    const auto requests = Requests();
    const std::vector<std::vector<int>> expected = {{0x82, 1, 0}, {0x81, 1, 1}, {0x81, 1, 2}, {0x81, 1, 3},
                                                    {0x82, 2, 0}, {0x81, 2, 1}, {0x81, 2, 2}, {0x82, 3, 0},
                                                    {0x81, 3, 1}};
    EXPECT_EQ(requests, expected);
    Bytes want;
    for (auto [k, n] : {std::pair{1, 1}, {1, 2}, {1, 3}, {2, 1}, {2, 2}, {3, 1}}) {
        const Bytes r = Stored(k, n);
        want.insert(want.end(), r.begin(), r.end());
    }
    EXPECT_EQ(ReadFile(path), want);
    EXPECT_FALSE(std::ifstream(path + ".part").good());
    ASSERT_FALSE(files_.Requests().empty());
    EXPECT_FALSE(files_.Requests()[0].open);
    EXPECT_EQ(g_ComLink.BaudRate(), 9600);
}

TEST_F(TransferTest, LoadOfOneAreaSendsOnlyItsRecordsAndAllSendsEveryRecordOnce) {
    Bytes file;
    for (auto [k, n] : {std::pair{1, 1}, {1, 2}, {1, 3}, {2, 1}, {2, 2}, {3, 1}}) {
        const Bytes r = Stored(k, n);
        file.insert(file.end(), r.begin(), r.end());
    }
    const std::string path = dir_ + "load.qlt";
    WriteFile(path, file);
    struct Case {
        int radio;
        std::vector<std::vector<int>> sent;
    };
    const Case cases[] = {
        {kAreaAircon, {{0xAA, 2, 1}, {0xAA, 2, 2}}},
        {kAreaAll, {{0xAA, 1, 1}, {0xAA, 1, 2}, {0xAA, 1, 3}, {0xAA, 2, 1}, {0xAA, 2, 2}, {0xAA, 3, 1}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.radio);
        store_.StallAfter(-1);
        testsupport::MessageBoxRecorder boxes;
        files_.Answer(path);
        const std::size_t before = store_.TransferFrames().size();
        Run([&](platform::Dialog& dlg) {
            pt::Click(dlg, c.radio);
            pt::Click(dlg, kLoadConfig);
            ASSERT_TRUE(boxes.WaitForCount(2, 10000));
            EXPECT_EQ(boxes.Texts()[1], "加载完成!");
            // The normal-speed request follows the message.
            EXPECT_TRUE(pt::WaitUntil([&] { return store_.Speed() == 0x96 && g_ComLink.BaudRate() == 9600; }));
        });
        auto all = Requests();
        std::vector<std::vector<int>> sent(all.begin() + static_cast<long>(before), all.end());
        EXPECT_EQ(sent, c.sent);
        EXPECT_EQ(store_.Block(2, 2), DataOf(Stored(2, 2)));
    }
}

TEST_F(TransferTest, DamagedFilesAreRefusedWithNothingSent) {
    Bytes good;
    for (int n = 1; n <= 2; ++n) {
        const Bytes r = Stored(1, n);
        good.insert(good.end(), r.begin(), r.end());
    }
    Bytes truncated(good.begin(), good.end() - 1);
    Bytes corrupted = good;
    corrupted[600] ^= 0x01;
    for (const Bytes* f : {&truncated, &corrupted}) {
        const std::string path = dir_ + "bad.qlt";
        WriteFile(path, *f);
        files_.Answer(path);
        testsupport::MessageBoxRecorder boxes;
        emu_.Model().ClearReceived();
        Run([&](platform::Dialog& dlg) {
            pt::Click(dlg, kLoadConfig);
            ASSERT_TRUE(boxes.WaitForCount(2));
            EXPECT_EQ(boxes.Texts()[1], "文件已损坏，不能加载：" + path);
            EXPECT_FALSE(pt::WaitUntil([&] { return !emu_.Model().ReceivedFrames().empty(); }, 200))
                << (emu_.Model().ReceivedFrames().empty() ? 0 : int(emu_.Model().ReceivedFrames()[0][2]));
        });
        EXPECT_FALSE(TransferJobRunning());
    }
}

TEST_F(TransferTest, SoundProgrammeLoadWritesItsWindowAcrossTheHighByte) {
    Bytes file;
    for (int n = 1; n <= 32; ++n) {
        const Bytes r = Stored(4, 600 + n);
        file.insert(file.end(), r.begin(), r.end());
    }
    const std::string path = dir_ + "programme.qlt";
    WriteFile(path, file);
    files_.Answer(path);
    testsupport::MessageBoxRecorder boxes;
    g_MhSoundMode = 6;
    Run([&](platform::Dialog&) {
        g_Dialog9.OnBnClickedLoadModeFile();
        ASSERT_TRUE(boxes.WaitForCount(1, 20000));
        EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"加载完成!"});
        EXPECT_TRUE(pt::WaitUntil([&] { return store_.Speed() == 0x96 && g_ComLink.BaudRate() == 9600; }));
    });
    std::vector<int> blocks;
    for (const auto& r : Requests()) blocks.push_back(r[2]);
    ASSERT_EQ(blocks.size(), 32u);
    EXPECT_EQ(blocks.front(), 761);
    EXPECT_EQ(blocks[6], 767);
    EXPECT_EQ(blocks[7], 768);
    EXPECT_EQ(blocks.back(), 792);
    EXPECT_EQ(store_.Block(4, 768), DataOf(Stored(4, 608)));
}

// Random and mutated files through the check: a file that passes holds
// whole records only, and a stored file always passes.
TEST(BlockFileCheckFuzz, OnlyWholeFilesPass) {
    std::mt19937 rng(12345);
    Bytes base;
    for (int n = 1; n <= 4; ++n) {
        const Bytes r = Stored(1 + n % 3, n);
        base.insert(base.end(), r.begin(), r.end());
    }
    EXPECT_TRUE(CheckBlockFile(base.data(), base.size()).ok);
    for (int i = 0; i < 3000; ++i) {
        Bytes f = base;
        switch (rng() % 4) {
        case 0: f[rng() % f.size()] ^= static_cast<std::uint8_t>(1 + rng() % 255); break;
        case 1: f.resize(rng() % f.size()); break;
        case 2: f.insert(f.begin() + static_cast<long>(rng() % f.size()), static_cast<std::uint8_t>(rng())); break;
        default:
            f.resize(rng() % 2000);
            for (auto& x : f) x = static_cast<std::uint8_t>(rng());
            if (!f.empty() && rng() % 2) f[0] = 0xFA;
        }
        const BlockFileCheck c = CheckBlockFile(f.data(), f.size());
        if (!c.ok) continue;
        ASSERT_EQ(f.size() % static_cast<std::size_t>(c.recordSize), 0u);
        for (int r = 0; r < c.records; ++r) {
            const BYTE* p = f.data() + static_cast<std::size_t>(r) * static_cast<std::size_t>(c.recordSize);
            ASSERT_TRUE(c.recordSize == 527 ? IsStoredMemoryBlock(p) : IsStoredSmallBlock(p));
        }
    }
}
