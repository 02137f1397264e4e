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
#include "tests/transfer/transfer_fixture.h"
#include "tests/support/emulator.h"
#include "tests/support/file_dialog_answerer.h"
#include "tests/support/memory_store.h"
#include "tests/support/message_box_recorder.h"
#include "transfer/transfer_job.h"

using namespace transfer_test;

// Areas 1, 2 and 3 hold three, two and one blocks. The save asks each area's count first (block 0
// in Requests), then that area's blocks in order.
TEST_F(TransferTest, SaveWritesEveryAreaInOrderAndReturnsToNormalSpeed) {
    store_.Fill(1, 3);
    store_.Fill(2, 2);
    store_.Fill(3, 1);
    const std::string path = dir_ + "all.qlt";
    testsupport::MessageBoxRecorder boxes;
    RunDriven([&](platform::Dialog& dlg) {
        SaveUntilDone(dlg, path, boxes);
        // After the done message the job still sends the normal-speed request. The save counts as
        // finished only once the emulator has taken it and the link is back at 9600.
        EXPECT_TRUE(Await([&] { return store_.Speed() == 0x96 && g_ComLink.BaudRate() == 9600; }));
    });
    // AskedOnce folds watchdog repeats into one entry, and it also expects each repeat to come at
    // least 200 virtual ms after its first copy.
    const auto requests = AskedOnce();
    const std::vector<std::vector<int>> expected = {{0x82, 1, 0}, {0x81, 1, 1}, {0x81, 1, 2}, {0x81, 1, 3},
                                                    {0x82, 2, 0}, {0x81, 2, 1}, {0x81, 2, 2}, {0x82, 3, 0},
                                                    {0x81, 3, 1}};
    EXPECT_EQ(requests, expected);
    Bytes want;
    // The file holds the six stored records back to back, with no count records: 6 × 527 = 3162
    // bytes.
    for (auto [k, n] : {std::pair{1, 1}, {1, 2}, {1, 3}, {2, 1}, {2, 2}, {3, 1}}) {
        const Bytes r = Stored(k, n);
        want.insert(want.end(), r.begin(), r.end());
    }
    EXPECT_EQ(ReadFile(path), want);
    // No .part file may be left beside the saved file once the save ends.
    EXPECT_FALSE(std::ifstream(path + ".part").good());
    ASSERT_FALSE(files_.Requests().empty());
    // The first file dialog the save asked for was a save dialog, not an open dialog.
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
        // before marks the frames already logged, so each case checks only the records that its
        // own load sent.
        const std::size_t before = store_.TransferFrames().size();
        RunDriven([&](platform::Dialog& dlg) {
            pt::Click(dlg, c.radio);
            pt::Click(dlg, kLoadConfig);
            // The first box is not checked here; the second must be the done message.
            ASSERT_TRUE(AwaitBoxes(boxes, 2));
            EXPECT_EQ(boxes.Texts()[1], "加载完成!");
            // The normal-speed request follows the message.
            EXPECT_TRUE(Await([&] { return store_.Speed() == 0x96 && g_ComLink.BaudRate() == 9600; }));
        });
        // The aircon area sends only kind-2 records. All sends the six records once each, in file
        // order.
        EXPECT_EQ(AskedOnce(before), c.sent);
        // Both cases carry record (2, 2), so after either one the emulator's block holds that
        // record's 512 data bytes.
        EXPECT_EQ(store_.Block(2, 2), DataOf(Stored(2, 2)));
    }
}

TEST_F(TransferTest, DamagedFilesAreRefusedWithNothingSent) {
    Bytes good;
    for (int n = 1; n <= 2; ++n) {
        const Bytes r = Stored(1, n);
        good.insert(good.end(), r.begin(), r.end());
    }
    // Dropping the last trailer byte makes the length no longer a multiple of 527. Byte 600 lies
    // in the second record's data (527 + 73), so that record's sum fails.
    Bytes truncated(good.begin(), good.end() - 1);
    Bytes corrupted = good;
    corrupted[600] ^= 0x01;
    // Sums right, yet no record the controller could take: every block
    // number 0, or the trailer (outside the sum) flipped.
    const Bytes blockZero = FileOf({{1, 0}, {1, 0}});
    // Bytes 524 to 526 are the first record's FF 88 89 trailer.
    Bytes trailer = good;
    for (int i : {524, 525, 526}) trailer[static_cast<std::size_t>(i)] ^= 0xFF;
    for (const Bytes* f : std::initializer_list<const Bytes*>{&truncated, &corrupted, &blockZero, &trailer}) {
        const std::string path = dir_ + "bad.qlt";
        WriteFile(path, *f);
        files_.Answer(path);
        testsupport::MessageBoxRecorder boxes;
        // Clearing the received frames lets SentWithin see only what this load would send.
        emu_.Model().ClearReceived();
        RunDriven([&](platform::Dialog& dlg) {
            pt::Click(dlg, kLoadConfig);
            ASSERT_TRUE(AwaitBoxes(boxes, 2));
            EXPECT_EQ(boxes.Texts()[1], "文件已损坏，不能加载：" + path);
            // On failure the message shows the command byte of the first frame that got out.
            EXPECT_FALSE(SentWithin(200))
                << (emu_.Model().ReceivedFrames().empty() ? 0 : int(emu_.Model().ReceivedFrames()[0][2]));
        });
        EXPECT_FALSE(TransferJobRunning());
    }
}

TEST_F(TransferTest, SoundProgrammeLoadWritesItsWindowAcrossTheHighByte) {
    Bytes file;
    for (int n = 1; n <= 32; ++n) {
        // The file stores blocks 601 to 632. With sound mode 6 the load writes them 160 blocks
        // higher, 761 to 792, so block 767 (0x2FF) is followed by 768 (0x300).
        const Bytes r = Stored(4, 600 + n);
        file.insert(file.end(), r.begin(), r.end());
    }
    const std::string path = dir_ + "programme.qlt";
    WriteFile(path, file);
    files_.Answer(path);
    testsupport::MessageBoxRecorder boxes;
    g_MhSoundMode = 6;
    RunDriven([&](platform::Dialog&) {
        g_Dialog9.OnBnClickedLoadModeFile();
        ASSERT_TRUE(AwaitBoxes(boxes, 1));
        EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"加载完成!"});
        EXPECT_TRUE(Await([&] { return store_.Speed() == 0x96 && g_ComLink.BaudRate() == 9600; }));
    });
    std::vector<int> blocks;
    // Each load record appears as (0xAA, kind, block), with the block number taken from the
    // record's bytes 9 and 10.
    for (const auto& r : Requests()) blocks.push_back(r[2]);
    ASSERT_EQ(blocks.size(), 32u);
    EXPECT_EQ(blocks.front(), 761);
    EXPECT_EQ(blocks[6], 767);
    EXPECT_EQ(blocks[7], 768);
    EXPECT_EQ(blocks.back(), 792);
    // Block 768 must hold the data of the file's eighth record, stored as block 608.
    EXPECT_EQ(store_.Block(4, 768), DataOf(Stored(4, 608)));
}

// Random and mutated files through the check: a file that passes holds
// whole records only, and a stored file always passes.
TEST(BlockFileCheckFuzz, OnlyWholeFilesPass) {
    // The fixed seed makes every run try the same 3000 files.
    std::mt19937 rng(12345);
    Bytes base;
    for (int n = 1; n <= 4; ++n) {
        // n % 3 gives kinds 2, 3, 1 and 2, so the base mixes areas.
        const Bytes r = Stored(1 + n % 3, n);
        base.insert(base.end(), r.begin(), r.end());
    }
    EXPECT_TRUE(CheckBlockFile(base.data(), base.size()).ok);
    for (int i = 0; i < 3000; ++i) {
        Bytes f = base;
        // Each round either flips one byte with a non-zero mask, truncates, inserts a random byte,
        // or makes up to 1999 random bytes. Half of those random files start with FA so the
        // 72-byte record check is reached too.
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
        // A refused file needs no further check; only files that pass are inspected.
        if (!c.ok) continue;
        // A passing file must split into whole records of the reported size, each valid in the
        // 527- or 72-byte format.
        ASSERT_EQ(f.size() % static_cast<std::size_t>(c.recordSize), 0u);
        for (int r = 0; r < c.records; ++r) {
            const BYTE* p = f.data() + static_cast<std::size_t>(r) * static_cast<std::size_t>(c.recordSize);
            ASSERT_TRUE(c.recordSize == 527 ? IsStoredMemoryBlock(p) : IsStoredSmallBlock(p));
        }
    }
}
