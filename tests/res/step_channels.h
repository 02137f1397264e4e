// The 27 channels of a step editor (the sound-control page and its cheer and
// boo twin): each is a column of on/off list, vertical slider and value list.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "platform/dialog_template.h"
#include "tests/support/template_check.h"

namespace step_channels {

struct Channel {
    int slider, onOff, value;
};
// Lamps 1..12, then LED1 red, green, blue .. LED5 blue.
inline constexpr Channel kChannels[27] = {
    {1386, 1384, 1602}, {1062, 1383, 1603}, {1063, 1382, 1604}, {1064, 1381, 1605}, {1065, 1380, 1606},
    {1079, 1379, 1607}, {1082, 1377, 1608}, {1083, 1378, 1609}, {1084, 1109, 1610}, {1085, 1110, 1611},
    {1086, 1111, 1612}, {1087, 1112, 1613}, {1073, 1136, 1614}, {1077, 1137, 1615}, {1088, 1138, 1616},
    {1089, 1142, 1625}, {1090, 1143, 1621}, {1091, 1144, 1617}, {1117, 1145, 1626}, {1124, 1146, 1622},
    {1125, 1147, 1618}, {1126, 1148, 1627}, {1127, 1149, 1623}, {1128, 1150, 1619}, {1129, 1151, 1628},
    {1130, 1152, 1624}, {1131, 1153, 1620},
};

inline void ExpectChannelColumns(const platform::DialogTemplate& tpl) {
    using platform::ControlTemplate;
    auto find = [&](int id) { return testsupport::FindControl(tpl, id); };
    for (const auto& ch : kChannels) {
        const ControlTemplate* s = find(ch.slider);
        const ControlTemplate* on = find(ch.onOff);
        const ControlTemplate* v = find(ch.value);
        ASSERT_TRUE(s && on && v) << ch.slider;
        EXPECT_NE(s->style & platform::style::kVertical, 0u) << ch.slider;
        EXPECT_LE(on->y + 12, s->y) << ch.onOff << " above " << ch.slider;
        EXPECT_LE(s->y + s->cy, v->y) << ch.value << " below " << ch.slider;
        EXPECT_GE(s->x, on->x) << ch.slider;
        EXPECT_LE(s->x + s->cx, on->x + on->cx) << ch.slider;
        EXPECT_EQ(on->x, v->x) << ch.value;
    }
    // Channels run left to right: lamps 1..12 in a row, and within each LED group.
    for (int i = 1; i < 27; ++i) {
        if (i == 12) continue;
        EXPECT_LT(find(kChannels[i - 1].slider)->x, find(kChannels[i].slider)->x) << kChannels[i].slider;
    }
    for (int g = 0; g < 5; ++g) {
        const ControlTemplate* box =
            testsupport::FindByText(tpl, platform::Kind::GroupBox, "LED" + std::to_string(g + 1));
        ASSERT_NE(box, nullptr) << g;
        for (int k = 0; k < 3; ++k) {
            const Channel& ch = kChannels[12 + 3 * g + k];
            for (int id : {ch.slider, ch.onOff, ch.value}) EXPECT_TRUE(testsupport::Holds(*box, *find(id))) << id;
        }
    }
}

}  // namespace step_channels
