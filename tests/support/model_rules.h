// What each controller model enables and disables once the window is
// connected to it, by control id, for the tests that connect model after
// model on either link.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "display/pages.h"

namespace testsupport {

struct ModelRules {
    std::uint8_t code;
    bool scenes;    // the scene buttons and their names
    bool dimming;   // the scene page's 调光设置
    bool cheerBoo;  // 喝彩倒彩设置, its two lists and their labels
    bool small;     // effect-light files and speed radios off (serial link)
};

// Every model of the model table, and one code that is none of them.
inline const std::vector<ModelRules>& EveryModel() {
    static const std::vector<ModelRules> rules = {
        {0xA1, false, false, true, false}, {0xA2, true, true, true, false},  {0xA3, true, true, true, false},
        {0xA4, false, false, true, false}, {0xA5, false, false, true, false}, {0xA6, false, false, true, false},
        {0xA7, true, true, true, false},   {0xA8, true, true, true, false},   {0xA9, true, true, true, false},
        {0xAA, true, true, true, false},   {0xAB, true, true, true, false},   {0xAC, true, false, false, true},
        {0xAD, true, false, false, true},  {0xAE, true, true, true, false},   {0xAF, true, true, true, false},
        {0xB0, true, true, true, false},   {0xB1, true, true, true, false},   {0xB2, true, true, true, false},
        {0xB3, true, true, true, false},   {0x5C, true, true, true, false},
    };
    return rules;
}

// The two that take the most away: the MT-360 (no dimming, no cheer and
// boo, no air conditioning) and a light-only model (no scene buttons).
inline constexpr std::uint8_t kMostRestrictive[] = {0xAD, 0xA5};

// The controls of the pages the rules touch against what the model has; on
// the serial link also the main window's effect-light files and speed radios.
inline void ExpectModelRules(const ModelRules& m, bool serial) {
    constexpr int kScenePage = 129, kCentralPage = 132, kMain = 102;
    for (int id : {1253, 1001, 1003, 1014, 1028, 1031, 1046, 1824, 1851})
        EXPECT_EQ(PageItem(kScenePage, id).IsEnabled(), m.scenes) << "scene page " << id;
    EXPECT_EQ(PageItem(kScenePage, 1254).IsEnabled(), m.dimming) << "调光设置";
    for (int id : {1672, 1673, 1679, 1681, 1682})
        EXPECT_EQ(PageItem(kCentralPage, id).IsEnabled(), m.cheerBoo) << "central page " << id;
    if (!serial) return;
    for (int id : {1001, 1003, 1700, 1701}) EXPECT_EQ(PageItem(kMain, id).IsEnabled(), !m.small) << "main " << id;
}

}  // namespace testsupport
