// The two moving-head dialogs end to end: the real main window and serial
// receive worker, the emulator's moving-head programmes behind a pty.
#include "link/frame_buffers.h"
#include "tests/movinghead/moving_head_fixture.h"
#include "tests/support/step_store.h"
#include "link/link_test_hooks.h"

using namespace mhtest;


// Drives the scene and sound moving-head dialogs through the MovingHeadTest fixture. Each test
// seeds store_ with a mode's step count and channel values, acts on the dialog inside Run, and
// checks, in order with Next, each frame sent, then the controls once answers are in. A
// pt::WhenModal handler runs when the next modal dialog opens, so each is registered before the
// DoModal or button call that opens it, and it ends its dialog so that call returns. Until polls,
// because answers arrive through the receive worker asynchronously.
TEST_F(MovingHeadTest, SceneDialogReadsWritesCopiesAndLearns) {
    store_.PutMode(MovingHeadStore::kScene, 1, 12, 0xC0);
    store_.PutValues(MovingHeadStore::kScene, 1, 1, 1, Values(10));
    store_.PutValues(MovingHeadStore::kScene, 1, 5, 3, Values(100));
    // Every message box is answered yes, so the copy and the batch learning below go ahead instead
    // of stopping at their questions.
    testsupport::MessageBoxRecorder boxes(platform::IDYES);
    Run([&] {
        // The scene editor with effect-light mode "2" opens the dialog.
        pt::WhenModal([&](platform::Dialog& editor) {
            // Its entries "关", "1" .. "16", "不控", as the editor fills them.
            platform::Control modes = editor.Item(1706);
            // Filled only when the editor left the box empty, so index 2 is entry "2" either way,
            // since index 0 is "关".
            if (modes.GetCount() == 0) {
                modes.InsertString(0, "关");
                for (int m = 1; m <= 16; ++m) modes.InsertString(m, std::to_string(m));
                modes.InsertString(17, "不控");
            }
            modes.SetCurSel(2);
            // Registered before g_Dialog8.DoModal below, which blocks, so this body runs inside
            // that modal loop.
            pt::WhenModal([&](platform::Dialog& d) {
                platform::Dialog& dlg = g_Dialog8;
                EXPECT_EQ(&d, &dlg);
                EXPECT_EQ(dlg.GetWindowText(), "效果灯模式  模式2");
                // Nothing edits before the first page answer.
                EXPECT_FALSE(dlg.Item(kSlider1).IsEnabled());
                // Modes go out zero-based: "模式2" is byte 4 = 0x01. The last byte is the low byte
                // of the sum of the seven before it: 0xFA+0x08+0xF2+0xA7+1+1+1 = 0x29E, giving
                // 0x9E.
                EXPECT_EQ(Next(), (Bytes{0xFA, 0x08, 0xF2, 0xA7, 0x01, 0x01, 0x01, 0x9E}));
                // Step 1, page 1 brings the mode with it.
                EXPECT_EQ(Slice(Next(), 0, 2), (Bytes{0xFA, 0x08, 0xF3}));
                ASSERT_TRUE(Until([&] { return dlg.Item(kStepList).GetCount() == 12; }));
                EXPECT_TRUE(dlg.Item(kSlider1).IsEnabled());
                // The slider runs inverted against the value: 255 - 10 = 245.
                EXPECT_EQ(dlg.Item(kSlider1).GetPos(), 245);
                EXPECT_EQ(dlg.Item(kEdit1).GetText(), "10");
                // The 12 steps set by PutMode select index 11.
                EXPECT_EQ(dlg.Item(kTotalSteps).GetCurSel(), 11);

                pt::ChooseItem(dlg, kStepList, 4);
                EXPECT_EQ(Next(), (Bytes{0xFA, 0x08, 0xF2, 0xA7, 0x01, 0x05, 0x01, 0xA2}));
                // Step 5, page 1 has no stored values, so channel 1 reads 0.
                ASSERT_TRUE(Until([&] { return dlg.Item(kEdit1).GetText() == "0"; }));
                pt::Click(dlg, kPage3);
                EXPECT_EQ(Next(), (Bytes{0xFA, 0x08, 0xF2, 0xA7, 0x01, 0x05, 0x03, 0xA4}));
                EXPECT_EQ(dlg.Item(kHeader1).GetText(), "41");
                // The 100 stored for step 5, page 3 by PutValues.
                ASSERT_TRUE(Until([&] { return dlg.Item(kEdit1).GetText() == "100"; }));

                // Channel 41 to 127.
                pt::DragSlider(dlg, kSlider1, 128);
                Bytes w = Next();
                ASSERT_EQ(w.size(), 64u);
                // Position 128 writes 255 - 128 = 127 (0x7F) at byte 10. Bytes 8-9 carry the run
                // time, 0x03E8 = 1000.
                EXPECT_EQ(Slice(w, 0, 11), (Bytes{0xFA, 0x40, 0xF1, 0xA7, 0x01, 0x05, 0x03, 0x00, 0x03, 0xE8, 0x7F, 101}));
                // With no glide box checked, bytes 30-31 are FF FF. Bytes 61-62 close every
                // 64-byte write.
                EXPECT_EQ(Slice(w, 30, 31), (Bytes{0xFF, 0xFF}));
                EXPECT_EQ(Slice(w, 61, 62), (Bytes{0x55, 0xFF}));
                EXPECT_TRUE(SumOk(w));
                EXPECT_EQ(store_.Values(MovingHeadStore::kScene, 1, 5, 3)[0], 127);

                // Glide box 10 checked.
                pt::Click(dlg, kGlide10);
                w = Next();
                EXPECT_EQ(Slice(w, 2, 11), (Bytes{0xF1, 0xA7, 0x01, 0x05, 0x03, 0x00, 0x03, 0xE8, 0x7F, 101}));
                EXPECT_EQ(Slice(w, 30, 31), (Bytes{10, 1}));
                // Bytes 32 to 60 stay zero once the glide box is set.
                EXPECT_TRUE(std::all_of(w.begin() + 32, w.begin() + 61, [](auto v) { return v == 0; }));

                // Run time beyond its range: the message, then 10000.
                boxes.Clear();
                pt::TypeText(dlg, kRunTimeEdit, "12000");
                pt::PressKey(dlg, kRunTimeEdit, platform::VK_RETURN);
                w = Next();
                // The capped run time, 10000 = 0x2710, high byte first.
                EXPECT_EQ(Slice(w, 8, 9), (Bytes{0x27, 0x10}));
                ASSERT_EQ(boxes.Texts().size(), 1u);
                EXPECT_EQ(boxes.Texts()[0], "输入错误,输入范围为(0-10000)");
                EXPECT_EQ(boxes.Records()[0].title, "警告");

                // 200 console channels with 12 steps.
                const int rx = g_RxFrameCount.load();
                pt::ChooseItem(dlg, kConsole, 1);
                EXPECT_EQ(Next(), (Bytes{0xFA, 0x08, 0xF4, 0xA7, 0x01, 0x0C, 0xC8, 0x72}));
                // Its echo parsed to the end before the next request goes out.
                ASSERT_TRUE(Until([&] { return g_RxFrameCount.load() > rx; }));

                // Copy to current from mode "3", all steps, page 2.
                WaitLineSettled();
                boxes.Clear();
                pt::ChooseItem(dlg, kSourceMode, 2);
                pt::ChooseItem(dlg, kSourcePage, 2);
                pt::Click(dlg, kCopyToCurrent);
                // Source mode "3" goes out as 0x02 and the chosen page 2 as byte 7.
                EXPECT_EQ(Next(), (Bytes{0xFA, 0x14, 0x9B, 0xA7, 0x02, 0xFF, 0x02, 0x02, 0xFF, 0x01, 0x05, 0x03,
                                         0xFF, 0x01, 0x05, 0x03, 0xFF, 0xFF, 0xFF, 0x62}));
                EXPECT_EQ(boxes.Texts().at(0), "是否复制源摇头灯模式到当前当前？");
                EXPECT_EQ(dlg.Item(kStatus).GetText(), "正在复制,请稍候…………");
                // Its end reads the page shown again, and the word follows that answer.
                EXPECT_EQ(Next(), (Bytes{0xFA, 0x08, 0xF2, 0xA7, 0x01, 0x05, 0x03, 0xA4}));
                ASSERT_TRUE(Until([&] { return boxes.Count() >= 2 && !dlg.Item(kStatus).IsVisible(); }))
                    << boxes.Count() << " " << dlg.Item(kStatus).IsVisible();
                EXPECT_EQ(boxes.Texts()[1], "复制完成!");
                EXPECT_TRUE(Until([&] { return dlg.Item(kSlider1).IsEnabled(); }));

                // A batch learning of all 64 steps.
                boxes.Clear();
                pt::Click(dlg, kBatchLearn);
                w = Next();
                EXPECT_EQ(Slice(w, 0, 7), (Bytes{0xFA, 0x0A, 0x9E, 0xA7, 0x01, 0x05, 0x00, 0x04}));
                EXPECT_EQ(boxes.Texts().at(0), "批量学习将会重置通道数据,确定要继续吗?");
                // Feeds the store's progress answers straight to the parser until the learned
                // counter reaches 64.
                for (const Bytes& p : store_.BatchProgress(4)) InjectParsed(p);
                EXPECT_TRUE(Until([&] { return dlg.Item(kLearned).GetText() == "64"; }));
                EXPECT_TRUE(Until([&] { return boxes.Count() >= 2; }));
                EXPECT_EQ(boxes.Texts().back(), "批量学习已完成 !");
                EXPECT_EQ(boxes.Records().back().title, "提示");

                // The close box ends learning and closes.
                SkipSent();
                pt::CloseBox(dlg);
                EXPECT_EQ(Slice(Next(), 0, 7), (Bytes{0xFA, 0x0A, 0x9F, 0xA7, 0x01, 0x05, 0x03, 0x02}));
            });
            // Set before DoModal because DoModal returns only once the handler above ends the
            // dialog.
            link_test::SetPending(PENDING_MH_READ);
            g_Dialog8.DoModal();
            // Closing the editor lets g_Dialog6.DoModal return and Run finish.
            editor.EndDialog(platform::Dialog::IDOK_RESULT);
        });
        g_Dialog6.DoModal();
    });
}

TEST_F(MovingHeadTest, SoundDialogFromTheSoundPageForModeFour) {
    testsupport::StepStore steps{emu_.Model()};
    store_.PutMode(MovingHeadStore::kSound, 4, 8, 0xC0);
    store_.PutValues(MovingHeadStore::kSound, 4, 1, 1, Values(50));
    // The sound page's mode 4 was read last: byte 4 of the command buffer.
    g_CommandFrame[4] = 4;
    Run([&] {
        pt::WhenModal([&](platform::Dialog& dlg) {
            EXPECT_EQ(&dlg, &g_Dialog9);
            EXPECT_EQ(dlg.GetWindowText(), "效果灯声控设置  模式4");
            // Checksum as in the scene read: 0xFA+0x08+0xF5+0xA7+4+1+1 = 0x2A4, giving 0xA4.
            EXPECT_EQ(Next(), (Bytes{0xFA, 0x08, 0xF5, 0xA7, 0x04, 0x01, 0x01, 0xA4}));
            ASSERT_TRUE(Until([&] { return dlg.Item(kStepList).GetCount() == 8; }));
            EXPECT_EQ(dlg.Item(kEdit1).GetText(), "50");
            // Drops the frames sent while opening, so Next returns the frame sent by the click.
            SkipSent();
            pt::Click(dlg, 1010);  // 双步
            const Bytes w = Next();
            ASSERT_EQ(w.size(), 64u);
            EXPECT_EQ(Slice(w, 0, 7), (Bytes{0xFA, 0x40, 0xF7, 0xA7, 0x04, 0x01, 0x01, 0x02}));
            // Here bytes 30-31 are zero, where the scene write above sent FF FF.
            EXPECT_EQ(Slice(w, 30, 31), (Bytes{0x00, 0x00}));
            EXPECT_EQ(Slice(w, 61, 62), (Bytes{0x55, 0xFF}));
            EXPECT_TRUE(SumOk(w));
            // Cancel ends the modal loop, so OnBnClickedEffectLight returns.
            dlg.EndDialog(platform::Dialog::IDCANCEL_RESULT);
        });
        g_Dialog3.OnBnClickedEffectLight();
    });
}
