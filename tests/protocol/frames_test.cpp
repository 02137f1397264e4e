#include "link/frame_buffers.h"
#include "protocol/frames.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "protocol/big_endian.h"
#include "protocol/commands.h"
#include "protocol/memory_block.h"
#include "protocol/moving_head_records.h"
#include "protocol/string_control.h"

namespace {

using Bytes = std::vector<BYTE>;

struct Buffer {
    const char* name;
    const BYTE* data;
    size_t size;
    size_t expectedSize;
};

#define BUFFER(name, size) Buffer{#name, name, sizeof(name), size}
const std::vector<Buffer>& AllBuffers() {
    static const std::vector<Buffer> buffers = {
        BUFFER(g_CommandFrame, 8),        BUFFER(g_CommandFrame10, 10),
        BUFFER(g_ParameterRecord, 20),    BUFFER(g_SceneEffectsRecord, 20),
        BUFFER(g_CopyFrame, 20),          BUFFER(g_CodeFrame, 20),
        BUFFER(g_EffectStepFrame, 48),    BUFFER(g_SceneRecord, 64),
        BUFFER(g_GlideFrame, 64),         BUFFER(g_DimmingUpperRecord, 64),
        BUFFER(g_SceneCopyRecord, 64),    BUFFER(g_StepPageRecord, 64),
        BUFFER(g_StepCopyRecord, 64),     BUFFER(g_CodeTableFrame, 64),
        BUFFER(g_SmallBlockRecord, 72),   BUFFER(g_MemoryBlockRecord, 527),
        BUFFER(g_SceneTestFrame, 3),      BUFFER(g_AcFrame, 9),
        BUFFER(g_AcParameterReply, 8),    BUFFER(g_RxBuffer, 2048),
    };
    return buffers;
}
#undef BUFFER


TEST(FrameBuffersTest, Sizes) {
    for (const Buffer& b : AllBuffers()) EXPECT_EQ(b.size, b.expectedSize) << b.name;
}

// A step page copied from the controller's answer goes back as a write with
// the controller's length, model, mode, step, page and every byte the writer
// does not name; the scene form also sends FF FF at bytes 30 and 31 (no glide
// flag changes).
TEST(ReadEditWriteBackTest, StepPageWriteKeepsTheControllersBytes) {
    Bytes reply(64, 0x00);
    const Bytes head = {0xFD, 0x40, 0xF2, 0xA7, 0x03, 0x05, 0x02, 0x01, 0x27, 0x10};
    std::copy(head.begin(), head.end(), reply.begin());
    reply[10] = 0x11;  // channel 1 of the page
    reply[29] = 0x22;  // channel 20
    reply[30] = 0x01;  // glide flags of channels 1, 2, 3 and 20
    reply[31] = 0x01;
    reply[32] = 0x01;
    reply[49] = 0x01;
    reply[50] = 0x5A;  // bytes the tool does not use
    reply[60] = 0x01;
    reply[63] = 0x77;

    struct Case {
        const char* name;
        BYTE command;
        bool scene;
        Bytes changed;  // offset, value pairs that differ from the reply
    };
    const Case cases[] = {
        {"scene write F1", 0xF1, true, {0, 0xFA, 2, 0xF1, 30, 0xFF, 31, 0xFF, 61, 0x55, 62, 0xFF, 63, 0xF6}},
        {"sound-control write F7", 0xF7, false, {0, 0xFA, 2, 0xF7, 61, 0x55, 62, 0xFF, 63, 0x00}},
    };
    for (const Case& c : cases) {
        Bytes rec = reply;
        moving_head::SealPageWrite(rec.data(), c.command, c.scene);
        Bytes expected = reply;
        for (size_t i = 0; i + 1 < c.changed.size(); i += 2) expected[c.changed[i]] = c.changed[i + 1];
        EXPECT_EQ(rec, expected) << c.name;
    }
}

// A memory block as the controller answers a read (AA FF 55 AA 02 0F 81 ..)
// is kept in the form files hold and loads send: byte 2 FF, byte 6 80, the
// connected model at byte 7, the sum of bytes 0..522 at 523 and FF 88 89.
TEST(ReadEditWriteBackTest, ReceivedMemoryBlockTakesTheStoredForm) {
    Bytes rec(527, 0x00);
    const Bytes head = {0xAA, 0xFF, 0x55, 0xAA, 0x02, 0x0F, 0x81, 0xA7, 0x04, 0x00, 0x1F};
    std::copy(head.begin(), head.end(), rec.begin());
    rec[11] = 0x01;   // first data byte
    rec[522] = 0xFE;  // last data byte
    rec[523] = 0x12;

    ToStoredMemoryBlock(rec.data(), 0xB3);

    Bytes expected(527, 0x00);
    const Bytes stored = {0xAA, 0xFF, 0xFF, 0xAA, 0x02, 0x0F, 0x80, 0xB3, 0x04, 0x00, 0x1F};
    std::copy(stored.begin(), stored.end(), expected.begin());
    expected[11] = 0x01;
    expected[522] = 0xFE;
    expected[523] = 0xB8;
    expected[524] = 0xFF;
    expected[525] = 0x88;
    expected[526] = 0x89;
    EXPECT_EQ(rec, expected);
    EXPECT_TRUE(IsStoredMemoryBlock(rec.data()));
    rec[300] ^= 0x01;  // one damaged data byte no longer matches the sum
    EXPECT_FALSE(IsStoredMemoryBlock(rec.data()));
}

TEST(CommandCatalogueTest, CodesAndNamedBytes) {
    struct Row {
        const char* name;
        BYTE value;
        int expected;
    };
#define ROW(name, code) Row{#name, name, code}
    const Row rows[] = {
        ROW(CMD_BLOCK_WRITE_ACK, 0x80),        ROW(CMD_READ_BLOCK, 0x81),
        ROW(CMD_READ_BLOCK_COUNT, 0x82),       ROW(CMD_COPY_STEP_DATA, 0x90),
        ROW(CMD_COPY_STEP_WRITE, 0x92),        ROW(CMD_COPY_STEP_ACK, 0x93),
        ROW(CMD_COPY, 0x9B),                   ROW(CMD_FILL_STEP, 0x9C),
        ROW(CMD_LEARN_PROGRESS, 0x9D),         ROW(CMD_LEARN, 0x9E),
        ROW(CMD_LEARN_EXIT, 0x9F),             ROW(CMD_READ_SCENE, 0xC1),
        ROW(CMD_WRITE_SCENE, 0xC2),            ROW(CMD_DISCONNECT, 0xC3),
        ROW(CMD_COPY_SCENE, 0xC4),             ROW(CMD_READ_SMALL_BLOCK, 0xC6),
        ROW(CMD_WRITE_SMALL_BLOCK, 0xC7),      ROW(CMD_WRITE_SCENE_EFFECTS, 0xC8),
        ROW(CMD_IDENTIFY, 0xC9),               ROW(CMD_READ_SCENE_EFFECTS, 0xCA),
        ROW(CMD_READ_SMALL_BLOCK_COUNT, 0xCB), ROW(CMD_WRITE_PARAMETERS, 0xD0),
        ROW(CMD_WRITE_CODE, 0xD2),             ROW(CMD_READ_CODE_GROUP, 0xD3),
        ROW(CMD_LEARN_CODE, 0xD4),             ROW(CMD_READ_PARAMETERS, 0xD5),
        ROW(CMD_READ_CODE_TABLE, 0xD6),        ROW(CMD_WRITE_CODE_TABLE, 0xD7),
        ROW(CMD_RESTART, 0xD9),                ROW(CMD_READ_DEVICE_INFO, 0xDB),
        ROW(CMD_TEST_ALL_ON, 0xDC),            ROW(CMD_TEST_ALL_OFF, 0xDD),
        ROW(CMD_EFFECT_TEST, 0xE0),            ROW(CMD_WRITE_EFFECT_STEP, 0xE1),
        ROW(CMD_READ_EFFECT_STEP, 0xE2),       ROW(CMD_GRADIENT_TEST, 0xED),
        ROW(CMD_MH_TEST, 0xF0),                ROW(CMD_MH_WRITE_STEP_PAGE, 0xF1),
        ROW(CMD_MH_READ_STEP_PAGE, 0xF2),      ROW(CMD_MH_READ_MODE, 0xF3),
        ROW(CMD_MH_WRITE_MODE, 0xF4),          ROW(CMD_SC_READ_STEP_PAGE, 0xF5),
        ROW(CMD_SC_TEST, 0xF6),                ROW(CMD_SC_WRITE_STEP_PAGE, 0xF7),
        ROW(CMD_SC_READ_MODE, 0xF8),           ROW(CMD_SC_WRITE_MODE, 0xF9),
        ROW(CMD_GLOBAL_SETTINGS, 0xFE),
        ROW(FRAME_START_TOOL, 0xFA),           ROW(FRAME_START_DEVICE, 0xFD),
        ROW(FRAME_START_SCENE_TEST, 0xFB),     ROW(FRAME_START_SCENE_REPORT, 0xFC),
        ROW(FRAME_START_AC, 0xCF),             ROW(FRAME_START_AC_STATUS, 0xCA),
        ROW(FRAME_START_MEMORY_BLOCK, 0xAA),
        ROW(LINK_SPEED_4800, 0x48),            ROW(LINK_SPEED_9600, 0x96),
        ROW(LINK_SPEED_LOW, 0xA5),             ROW(LINK_SPEED_HIGH, 0xA6),
    };
#undef ROW
    for (const Row& r : rows) EXPECT_EQ(r.value, r.expected) << r.name;
}

TEST(BigEndianTest, HighByteFirst) {
    BYTE out[4] = {0xEE, 0xEE, 0xEE, 0xEE};
    PutBE16(out + 1, 300);
    EXPECT_EQ(Bytes(out, out + 4), (Bytes{0xEE, 0x01, 0x2C, 0xEE}));
    PutBE16(out, 0x12345);  // only the low 16 bits go into the frame
    EXPECT_EQ(Bytes(out, out + 2), (Bytes{0x23, 0x45}));

    const BYTE in[] = {0xAB, 0xCD};
    EXPECT_EQ(GetBE16(in), 0xABCDu);
    const BYTE count[] = {0x00, 0x20};
    EXPECT_EQ(GetBE16(count), 32u);
}

}  // namespace
