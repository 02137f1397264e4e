// The controller models by code, and what each one has: every per-model
// rule of the tool reads this table, so a new model is one row in models.cpp.
#pragma once
#include "platform/types.h"

// The model name of a code, or nullptr where the table gives none.
const char* ModelName(platform::Byte code);

// No central-control codes, no light steps, no air conditioning and no scene
// buttons (A1, A4..A6).
bool IsLightOnlyModel(platform::Byte code);
// The six-lamp models without effect-light programmes: no step editor, no
// effect-light files and no link speed choice.
bool IsSmallModel(platform::Byte code);
// The central-control-only controllers: the whole B0..BF range.
bool IsCentralOnly(platform::Byte code);
// The air-conditioner page shows only the exhaust fan; its controls stay off.
bool HasExhaustFanOnly(platform::Byte code);
// The first air-conditioner status of any kind sends the configuration
// query, not only a unit-2 status.
bool QueriesAcConfigOnAnyFirstStatus(platform::Byte code);
// The scene editor waits 200 ms longer before it shows the levels.
bool WaitsBeforeSceneLevels(platform::Byte code);

// How many lamp channels the step records of a model drive: 6, 4 or 2; -1
// for the models whose lamp channels are left as they are.
int SoundLampCount(platform::Byte code);

// The scene editor's level layout of a model.
enum class SceneLevels { kNone, kTwelve, kTen, kEight, kEightTwoDimmers, kSixLamp };
SceneLevels SceneLevelsOf(platform::Byte code);

// How an air-conditioner status shows: by the control mode (unit 1, unit 2
// or both), always on both units, or as the exhaust fan alone.
enum class AcStatus { kNone, kByControlMode, kBothUnits, kExhaustFan };
AcStatus AcStatusOf(platform::Byte code);

// What the identify answer of a model disables, per link, beyond the
// light-only set; applied in the order of the bits.
namespace restriction {
constexpr unsigned kEffectLightFiles = 1u << 0;
constexpr unsigned kHideCentralPage = 1u << 1;
constexpr unsigned kHideSoundPage = 1u << 2;
constexpr unsigned kAcControls = 1u << 3;
constexpr unsigned kCheerBoo = 1u << 4;
constexpr unsigned kBrightness = 1u << 5;
constexpr unsigned kDimmingButton = 1u << 6;
constexpr unsigned kDimmingSmallModel = 1u << 7;
constexpr unsigned kDimmingFourLamp = 1u << 8;
constexpr unsigned kDimmingModel330 = 1u << 9;
}  // namespace restriction
unsigned ModelRestrictions(platform::Byte code, bool network);
