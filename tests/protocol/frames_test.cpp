#include "protocol/frames.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "protocol/big_endian.h"
#include "protocol/commands.h"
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

// A parameter reply copied into its buffer goes back with the controller's
// length and model bytes: only byte 0, the command, the edited byte and the
// sum change.
TEST(ReadEditWriteBackTest, ParameterRecordKeepsLengthAndModel) {
    const BYTE reply[20] = {0xFD, 0x14, 0xD5, 0xA7, 0x01, 0x96, 0x02, 0x03, 0x04, 0x05,
                            0x06, 0x07, 0x08, 0x09, 0x0A, 0x0B, 0x0C, 0x0D, 0x0E, 0x8C};
    std::lock_guard<std::recursive_mutex> lock(FrameLock());
    std::copy(reply, reply + 20, g_ParameterRecord);

    g_ParameterRecord[0] = 0xFA;
    g_ParameterRecord[2] = 0xD0;
    g_ParameterRecord[5] = 0xA6;
    StringControl().Checksum(g_ParameterRecord, 19);

    EXPECT_EQ(Bytes(g_ParameterRecord, g_ParameterRecord + 20),
              (Bytes{0xFA, 0x14, 0xD0, 0xA7, 0x01, 0xA6, 0x02, 0x03, 0x04, 0x05,
                     0x06, 0x07, 0x08, 0x09, 0x0A, 0x0B, 0x0C, 0x0D, 0x0E, 0x94}));
    std::fill(g_ParameterRecord, g_ParameterRecord + 20, 0);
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
