// Each builder over a buffer as a previous request left it: the bytes it
// names, the bytes it keeps, and the sum.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "protocol/aircon_frames.h"
#include "protocol/central_records.h"
#include "protocol/commands.h"
#include "protocol/effect_step.h"
#include "protocol/memory_block.h"
#include "protocol/moving_head_records.h"
#include "protocol/requests.h"
#include "protocol/scene_records.h"

namespace {

using Bytes = std::vector<BYTE>;

// Resizes to size, filling the added bytes with 00; head is taken by value, so the caller's list
// is left alone, and a head longer than size would be cut to size.
Bytes Padded(Bytes head, size_t size) {
    head.resize(size, 0x00);
    return head;
}

// One builder run: before is the buffer's content ahead of the call, build writes into that buffer
// through a raw pointer, and expected is the whole buffer afterwards, so a byte the builder should
// keep must appear unchanged in it.
struct BuilderCase {
    std::string name;
    Bytes before;
    std::function<void(BYTE*)> build;
    Bytes expected;
};

// A scene read for scene 5 as FillRead leaves it; the last byte is the low byte of the sum of the
// seven before it: FA+08+C1+A7+05 = 0x26F, giving 6F. Cases built on it show which of its bytes
// the next builder keeps.
const Bytes kAfterSceneRead = {0xFA, 0x08, 0xC1, 0xA7, 0x05, 0x00, 0x00, 0x6F};

// The list is built anew on each call. Cases on a zeroed buffer show what a builder writes by
// itself: SealParameterWrite with model A7 writes FA, 14, D0 and A7 and sums them to 0x285, so 85
// lands at byte 19.
std::vector<BuilderCase> Cases() {
    // In each FA frame the last byte is the low byte of the sum of all earlier bytes. In the first
    // case FA+08+C1+A7+19+01+01 = 0x285, so 85; C1 replaces the F2 left in byte 2, 25 goes in as
    // 19, and bytes 5 and 6 (01 01) from the earlier step-page read are kept.
    return {
        {"SceneReadKeepsHeaderAndStepPageBytes", {0xFA, 0x08, 0xF2, 0xA7, 0x03, 0x01, 0x01, 0x00},
         [](BYTE* f) { scene_record::FillRead(f, 25); }, {0xFA, 0x08, 0xC1, 0xA7, 0x19, 0x01, 0x01, 0x85}},
        {"EffectsReadKeepsTheSceneByte", kAfterSceneRead, [](BYTE* f) { scene_effects::FillRead(f); },
         {0xFA, 0x08, 0xCA, 0xA7, 0x05, 0x00, 0x00, 0x78}},
        {"SceneCopy", kAfterSceneRead, [](BYTE* f) { scene_record::FillCopy(f, 3); },
         {0xFA, 0x08, 0xC4, 0xA7, 0x03, 0x00, 0x00, 0x70}},
        {"GradientTest", kAfterSceneRead, [](BYTE* f) { scene_record::FillGradientTest(f, 5); },
         {0xFA, 0x08, 0xED, 0xA7, 0x05, 0x00, 0x00, 0x9B}},
        {"ParameterWriteFromTheControllersRecord",
         Padded({0xFD, 0x14, 0xD5, 0xA7, 0x00, 0x96, 0x00, 0x01, 0x01}, 20),
         [](BYTE* r) { SealParameterWrite(r); },
         Padded({0xFA, 0x14, 0xD0, 0xA7, 0x00, 0x96, 0x00, 0x01, 0x01, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x1D}, 20)},
        {"ParameterWriteBackSetsLengthAndModel", Padded({}, 20),
         [](BYTE* r) { SealParameterWrite(r, 0xA7); },
         Padded({0xFA, 0x14, 0xD0, 0xA7, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x85}, 20)},
        {"SceneTestFrame", {0x00, 0x00, 0x00}, [](BYTE* f) { scene_record::FillTest(f, 12, 0xC0); },
         {0xFB, 0x0C, 0xC0}},
        {"SceneWriteFromTheControllersRecord", Padded({0xFD, 0x40, 0xC1, 0xA7, 0x05}, 64),
         [](BYTE* r) {
             // Byte 62 is set before sealing, so the expected frame shows the seal keeps it and
             // counts it: FA+40+C2+A7+05+01 = 0x2A9.
             r[62] = 0x01;
             scene_record::SealWrite(r);
         },
         [] {
             // The expected write turns start FD into FA and read command C1 into C2, keeps length
             // 40, model A7 and scene 05, and puts A9, the low byte of 0x2A9, at byte 63.
             Bytes b = Padded({0xFA, 0x40, 0xC2, 0xA7, 0x05}, 64);
             b[62] = 0x01;
             b[63] = 0xA9;
             return b;
         }()},
        {"EffectsWriteFromTheControllersRecord", Padded({0xFD, 0x14, 0xCA, 0xA7, 0x05}, 20),
         [](BYTE* r) {
             // As for the scene write, byte 18 is set first; the seal turns CA into C8 and sums
             // FA+14+C8+A7+05+01 = 0x283, giving 83 at byte 19.
             r[18] = 0x01;
             scene_effects::SealWrite(r);
         },
         Padded({0xFA, 0x14, 0xC8, 0xA7, 0x05, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x01, 0x83}, 20)},
        {"StepPageReadWhole", Padded({}, 8),
         [](BYTE* f) { moving_head::FillReadStepPage(f, CMD_MH_READ_STEP_PAGE, 0xA7, 2, 1, 1); },
         {0xFA, 0x08, 0xF2, 0xA7, 0x02, 0x01, 0x01, 0x9F}},
        {"StepPageReadKeepsHeader", kAfterSceneRead,
         [](BYTE* f) {
             // Byte 3 becomes A9 ahead of the call; the expected A9 there shows the held builder
             // keeps the buffer's model byte, while command F5 and bytes 4 to 6 (03 04 02) come
             // from the arguments and the sum 0x2A9 lands as A9.
             f[3] = 0xA9;
             moving_head::FillReadStepPageHeld(f, CMD_SC_READ_STEP_PAGE, 3, 4, 2);
         },
         {0xFA, 0x08, 0xF5, 0xA9, 0x03, 0x04, 0x02, 0xA9}},
        {"StepPageReadKeepsModel", {0x00, 0x00, 0x00, 0xAA, 0x00, 0x00, 0x00, 0x00},
         [](BYTE* f) { moving_head::FillReadStepPageHeld(f, CMD_MH_READ_STEP_PAGE, 1, 5, 1); },
         {0xFA, 0x08, 0xF2, 0xAA, 0x01, 0x05, 0x01, 0xA5}},
        {"FillStepFull", Padded({}, 10),
         [](BYTE* f) { moving_head::FillFillStep(f, 0xA7, 2, 3, 4, moving_head::kEditorScene, moving_head::kFillFull); },
         {0xFA, 0x0A, 0x9C, 0xA7, 0x02, 0x03, 0x04, 0x02, 0xFF, 0x51}},
        {"LearnKeepsByteEight", {0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0},
         [](BYTE* f) { moving_head::FillLearn(f, CMD_LEARN, 0xA7, 1, 2, 3, moving_head::kEditorScene); },
         {0xFA, 0x0A, 0x9E, 0xA7, 0x01, 0x02, 0x03, 0x02, 0xFF, 0x50}},
        {"SmallBlockSentForTheModel",
         [] {
             // Byte 3 starts at 00 and byte 70 at 05; only byte 3 and the sum should change.
             Bytes b = Padded({0xFA, 0x48, 0xC7, 0x00, 0x01, 0x00, 0x02}, 72);
             b[70] = 0x05;
             return b;
         }(),
         [](BYTE* r) { SealSmallBlockFor(r, 0xA7); },
         [] {
             // Model A7 goes into byte 3, and the sum FA+48+C7+A7+01+02+05 = 0x2B8 gives B8 at
             // byte 71.
             Bytes b = Padded({0xFA, 0x48, 0xC7, 0xA7, 0x01, 0x00, 0x02}, 72);
             b[70] = 0x05;
             b[71] = 0xB8;
             return b;
         }()},
        {"BlockReadPutsTheBlockNumber", Padded({}, 8),
         [](BYTE* f) { FillBlockRequest(f, CMD_READ_BLOCK, 0xA7, AREA_MOVING_HEADS, 0x0120); },
         {0xFA, 0x08, 0x81, 0xA7, 0x04, 0x01, 0x20, 0x4F}},
        {"BlockCountKeepsBytesFiveAndSix", {0x00, 0x00, 0x00, 0x00, 0x00, 0x11, 0x22, 0x00},
         [](BYTE* f) { FillBlockRequest(f, CMD_READ_BLOCK_COUNT, 0xA7, AREA_LIGHTS, 0x0120); },
         {0xFA, 0x08, 0x82, 0xA7, 0x01, 0x11, 0x22, 0x5F}},
        // A buffer no answer has filled yet (a lost identify): every request
        // still goes out with its head.
        {"SceneReadIntoAnUnfilledBuffer", Padded({}, 8), [](BYTE* f) { scene_record::FillRead(f, 3); },
         {0xFA, 0x08, 0xC1, 0x00, 0x03, 0x00, 0x00, 0xC6}},
        {"StepReadIntoAnUnfilledBuffer", Padded({}, 8), [](BYTE* f) { effect_step::FillRead(f, 1, 1); },
         {0xFA, 0x08, 0xE2, 0x00, 0x01, 0x01, 0x00, 0xE6}},
        {"StepTestIntoAnUnfilledBuffer", Padded({}, 8), [](BYTE* f) { effect_step::FillTest(f, 2); },
         {0xFA, 0x08, 0xE0, 0x00, 0x02, 0x00, 0x00, 0xE4}},
        {"EffectsReadIntoAnUnfilledBuffer", Padded({}, 8), [](BYTE* f) { scene_effects::FillRead(f); },
         {0xFA, 0x08, 0xCA, 0x00, 0x00, 0x00, 0x00, 0xCC}},
        {"ParameterReadIntoAnUnfilledBuffer", Padded({}, 8), [](BYTE* f) { FillParameterRead(f); },
         {0xFA, 0x08, 0xD5, 0x00, 0x00, 0x00, 0x00, 0xD7}},
        {"CodeGroupReadIntoAnUnfilledBuffer", Padded({}, 8), [](BYTE* f) { FillCodeGroupRequest(f, 4); },
         {0xFA, 0x08, 0xD3, 0x00, 0x04, 0x00, 0x00, 0xD9}},
        {"LearnIntoAnUnfilledBuffer", Padded({}, 8), [](BYTE* f) { FillLearnRequest(f, 4, 1); },
         {0xFA, 0x08, 0xD4, 0x00, 0x04, 0x01, 0x00, 0xDB}},
        {"CodeTableReadIntoAnUnfilledBuffer", Padded({}, 8), [](BYTE* f) { FillCodeTableRequest(f); },
         {0xFA, 0x08, 0xD6, 0x00, 0x00, 0x00, 0x00, 0xD8}},
        {"ModeReadIntoAnUnfilledBuffer", Padded({}, 8), [](BYTE* f) { moving_head::FillModeRead(f, CMD_MH_READ_MODE); },
         {0xFA, 0x08, 0xF3, 0x00, 0x00, 0x00, 0x00, 0xF5}},
        {"SpeedRequestKeepsModel", Padded({0xFD, 0x14, 0xD5, 0xA7}, 20),
         [](BYTE* r) { FillSpeedRequest(r, LINK_SPEED_HIGH); },
         Padded({0xFA, 0x14, 0xD0, 0xA7, 0x00, 0xA6, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x2B}, 20)},
        {"SpeedRequestRewritesModel", Padded({0xFD, 0x14, 0xD5, 0xA7}, 20),
         [](BYTE* r) { FillSpeedRequest(r, LINK_SPEED_HIGH, 0xAA); },
         Padded({0xFA, 0x14, 0xD0, 0xAA, 0x00, 0xA6, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x2E}, 20)},
        {"GlobalSettingsRead", Bytes(10, 0x55), [](BYTE* f) { FillGlobalSettingsRead(f, 0xA7); },
         {0xFA, 0x0A, 0xFE, 0xA7, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0xA7}},
        {"DmxIntervalWrite", Bytes(10, 0x55), [](BYTE* f) { FillDmxIntervalWrite(f, 0xA7, 5, 200); },
         {0xFA, 0x0A, 0xFE, 0xA7, 0x01, 0x05, 0x01, 0xC8, 0x00, 0x78}},
        {"BrightnessStepUp", {0xFB, 0x0C, 0xC0}, [](BYTE* f) { scene_record::FillBrightnessStep(f, true); },
         {0xFB, 0x19, 0xB1}},
        {"BrightnessStepDown", {0xFB, 0x0C, 0xC0}, [](BYTE* f) { scene_record::FillBrightnessStep(f, false); },
         {0xFB, 0x19, 0xB0}},
        // The air-conditioner frames start from a buffer the previous frame left.
        {"AcConfigQuery", Bytes(9, 0x77), [](BYTE* f) { acframe::FillConfigQuery(f); },
         {0xCF, 0x0A, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xB0}},
        {"AcControlMode", Bytes(9, 0x77), [](BYTE* f) { acframe::FillConfigField(f, acframe::kFieldControlMode, 2); },
         {0xCF, 0x0A, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0xB0}},
        {"AcType", Bytes(9, 0x77), [](BYTE* f) { acframe::FillConfigField(f, acframe::kFieldAcType, 4); },
         {0xCF, 0x0A, 0x00, 0x04, 0x00, 0x00, 0x00, 0x00, 0xB0}},
        {"AcFactoryReset", Bytes(9, 0x77),
         [](BYTE* f) { acframe::FillConfigField(f, acframe::kFieldPowerOnDefault, acframe::kFactoryReset); },
         {0xCF, 0x0A, 0x00, 0x00, 0x03, 0x00, 0x00, 0x00, 0xB0}},
        {"AcBrandCode", Bytes(9, 0x77), [](BYTE* f) { acframe::FillConfigField(f, acframe::kFieldBrandCode, 9); },
         {0xCF, 0x0A, 0x00, 0x00, 0x00, 0x00, 0x09, 0x00, 0xB0}},
        {"AcPanelTempSource", Bytes(9, 0x77), [](BYTE* f) { acframe::FillPanelTempSource(f, 2); },
         {0xCF, 0x0A, 0x00, 0x04, 0x00, 0x02, 0x00, 0x00, 0xB0}},
        {"AcAddressCarriesTheLastStatus", Bytes(9, 0x77),
         [](BYTE* f) {
             // A status as the controller sends it, starting CA and ending B9. The expected frame
             // keeps its bytes 2, 5 and 6, has 04 at byte 3 where the status has 02, puts the new
             // 07 at byte 7, and starts CF and ends B0 instead.
             const BYTE status[9] = {0xCA, 0x0A, 0x01, 0x02, 0x00, 0x01, 0x09, 0x05, 0xB9};
             // Every expected air-conditioner frame in the list ends in B0 whatever precedes it,
             // and none keeps a 77 from the prior buffer, so each of the nine bytes is written.
             acframe::FillAddress(f, status, 0x07);
         },
         {0xCF, 0x0A, 0x01, 0x04, 0x00, 0x01, 0x09, 0x07, 0xB0}},
        {"AcRunMode", Bytes(9, 0x77),
         [](BYTE* f) { acframe::FillUnitField(f, acframe::kTargetUnit1, acframe::kFieldRunMode, acframe::kRunHeating); },
         {0xCF, 0x01, 0x00, 0x6B, 0x00, 0x00, 0x00, 0x00, 0xB0}},
        {"AcFanCode", Bytes(9, 0x77),
         [](BYTE* f) { acframe::FillUnitField(f, acframe::kTargetUnit2, acframe::kFieldFanCode, 0x8E); },
         {0xCF, 0x02, 0x00, 0x00, 0x8E, 0x00, 0x00, 0x00, 0xB0}},
        {"AcSetTemp", Bytes(9, 0x77),
         [](BYTE* f) { acframe::FillUnitField(f, acframe::kTargetUnit2, acframe::kFieldSetTemp, 25); },
         {0xCF, 0x02, 0x00, 0x00, 0x00, 0x00, 0x19, 0x00, 0xB0}},
        {"AcExhaust", Bytes(9, 0x77),
         [](BYTE* f) { acframe::FillUnitField(f, acframe::kTargetUnit1, acframe::kFieldExhaust, acframe::kExhaustOff); },
         {0xCF, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x51, 0xB0}},
        {"AcSplitTestStart", Bytes(9, 0x77),
         [](BYTE* f) { acframe::FillSplitTest(f, acframe::kTestStart, {0x5A, 0xA5, 0x3C, 0xC3}); },
         {0xCF, 0x60, 0x01, 0xFE, 0x5A, 0xA5, 0x3C, 0xC3, 0xB0}},
        {"AcSplitTestStop", Bytes(9, 0x77),
         [](BYTE* f) { acframe::FillSplitTest(f, acframe::kTestStop, {0x01, 0x02, 0x03, 0x04}); },
         {0xCF, 0x60, 0x00, 0xFF, 0x01, 0x02, 0x03, 0x04, 0xB0}},
    };
}

// All cases run inside one test, so the case name in the failure message tells which builder went
// wrong; a failing case does not stop the later ones.
TEST(FrameBuildersTest, BytesOfEachKind) {
    for (const BuilderCase& c : Cases()) {
        // Copying before keeps the shared kAfterSceneRead and the case itself unchanged for the
        // cases that follow.
        Bytes frame = c.before;
        c.build(frame.data());
        // Vectors compare size and every byte, so a builder that touches a byte it should keep
        // shows up here.
        EXPECT_EQ(frame, c.expected) << c.name;
    }
}

}  // namespace
