/*
 * Maps a controller's model code byte to its per-model traits through one constant table. Each
 * query function looks the code up with a linear search and returns one field of the matching row,
 * or of the blank kUnknown row when the code is not listed. Unlisted codes therefore get a null
 * name, no restrictions, -1 sound lamps, the kNone layouts and every flag false. IsCentralOnly
 * alone skips the table and tests only the code's high four bits, so it also answers for codes
 * that have no row.
 */
#include "display/models.h"

#include <algorithm>
#include <iterator>

namespace {

using platform::Byte;
namespace r = restriction;

// One table row; kModels is filled by position, so the initializers must follow this field order
// exactly.
struct Model {
    Byte code;
    const char* name;  // nullptr: the name string is left as it was
    bool lightOnly;
    bool smallModel;
    int soundLamps;
    SceneLevels scene;
    AcStatus ac;
    bool acQueryOnAnyFirst;
    bool sceneLevelsWait;
    // Both masks hold restriction:: bits, and ModelRestrictions picks one of the two by its
    // network argument.
    unsigned serial;   // restrictions on the serial link
    unsigned network;  // and on the network link
};

using S = SceneLevels;
using A = AcStatus;

// Shared by the two small models, whose rows OR in their own extra bits; for example, the 0xAD
// serial mask is kSmallSerial | kAcControls.
constexpr unsigned kSmallSerial = r::kEffectLightFiles | r::kCheerBoo | r::kDimmingButton;
constexpr unsigned kSmallNetwork =
    r::kEffectLightFiles | r::kHideSoundPage | r::kCheerBoo | r::kBrightness | r::kDimmingSmallModel;

// clang-format off
constexpr Model kModels[] = {
    // code, name, light-only, small, sound lamps, scene layout, air-conditioner status,
    // query on any first status, scene wait, serial and network restrictions
    {0xA1, nullptr, true, false, -1, S::kTen, A::kNone, false, false, 0, 0},
    {0xA2, nullptr, false, false, -1, S::kNone, A::kNone, false, false, 0, 0},
    {0xA3, nullptr, false, false, -1, S::kNone, A::kNone, false, false, 0, 0},
    {0xA4, nullptr, true, false, -1, S::kNone, A::kNone, false, false, 0, 0},
    {0xA5, nullptr, true, false, -1, S::kEight, A::kNone, false, false, 0, 0},
    {0xA6, nullptr, true, false, -1, S::kEightTwoDimmers, A::kNone, false, false, 0, 0},
    {0xA7, "MT-310", false, false, 6, S::kTwelve, A::kByControlMode, false, false, 0, 0},
    {0xA8, "MT-311", false, false, 6, S::kTwelve, A::kByControlMode, true, false, 0, 0},
    {0xA9, "MT-320", false, false, 2, S::kEightTwoDimmers, A::kBothUnits, false, true, 0, r::kDimmingFourLamp},
    {0xAA, "MT-321", false, false, 2, S::kEightTwoDimmers, A::kBothUnits, false, true, 0, r::kDimmingFourLamp},
    {0xAB, "MT-330", false, false, 4, S::kEight, A::kExhaustFan, false, false, r::kAcControls, r::kDimmingModel330},
    {0xAC, "MT-340", false, true, -1, S::kSixLamp, A::kBothUnits, false, false, kSmallSerial, kSmallNetwork | r::kDimmingButton},
    {0xAD, "MT-360", false, true, -1, S::kSixLamp, A::kExhaustFan, false, false, kSmallSerial | r::kAcControls, kSmallNetwork | r::kHideCentralPage},
    {0xAE, "MT-350", false, false, -1, S::kNone, A::kNone, false, false, 0, 0},
    {0xAF, "MT-351", false, false, -1, S::kNone, A::kNone, false, false, 0, 0},
    {0xB0, "中控Q70PX", false, false, -1, S::kNone, A::kNone, false, false, 0, 0},
    {0xB1, "中控Q70RX", false, false, -1, S::kNone, A::kNone, false, false, 0, 0},
    {0xB2, "中控Q升级1", false, false, -1, S::kNone, A::kNone, false, false, 0, 0},
    {0xB3, "中控Q升级2", false, false, -1, S::kNone, A::kNone, false, false, 0, 0},
};
// clang-format on

// Any other code: no name and no restriction.
constexpr Model kUnknown{0, nullptr, false, false, -1, S::kNone, A::kNone, false, false, 0, 0};

// The first row with a matching code wins, so a second row with the same code would never be
// found. The reference points into static constexpr storage and stays valid for the whole run.
const Model& Find(Byte code) {
    const auto it =
        std::find_if(std::begin(kModels), std::end(kModels), [code](const Model& m) { return m.code == code; });
    // An unlisted code gets kUnknown, so no caller ever has to test for a missing row.
    return it != std::end(kModels) ? *it : kUnknown;
}

}  // namespace

const char* ModelName(Byte code) { return Find(code).name; }
bool IsLightOnlyModel(Byte code) { return Find(code).lightOnly; }
bool IsSmallModel(Byte code) { return Find(code).smallModel; }
// Any code from 0xB0 to 0xBF counts, row or not; 0xB7 is central-only, while 0xA7 masks to 0xA0
// and is not.
bool IsCentralOnly(Byte code) { return (code & 0xF0) == 0xB0; }
bool HasExhaustFanOnly(Byte code) { return Find(code).ac == AcStatus::kExhaustFan; }
bool QueriesAcConfigOnAnyFirstStatus(Byte code) { return Find(code).acQueryOnAnyFirst; }
bool WaitsBeforeSceneLevels(Byte code) { return Find(code).sceneLevelsWait; }
// Here -1 stands for the models whose step records leave the lamp channels alone, so a loop
// bounded by it never runs.
int SoundLampCount(Byte code) { return Find(code).soundLamps; }
SceneLevels SceneLevelsOf(Byte code) { return Find(code).scene; }
AcStatus AcStatusOf(Byte code) { return Find(code).ac; }
// With network true, 0xAC gives kSmallNetwork | kDimmingButton; with false, it gives kSmallSerial.
unsigned ModelRestrictions(Byte code, bool network) { return network ? Find(code).network : Find(code).serial; }
