/*
 * Checks the test dialog's template: id 189, its caption and exactly seven controls that do not
 * overlap, with the button texts and the log edit's styles.
 */
#include "res/dialogs/split_aircon_test_dialog.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "tests/support/template_check.h"

namespace {

using platform::ControlTemplate;
using platform::Kind;
namespace style = platform::style;

const platform::DialogTemplate& Tpl() { return res::kSplitAirconTestDialogTemplate; }

const ControlTemplate* Find(int id) { return testsupport::FindControl(Tpl(), id); }

TEST(SplitAirconTestDialogTemplate, LogButtonsAndLineSpeed) {
    EXPECT_EQ(Tpl().id, 189);
    EXPECT_STREQ(Tpl().caption, "对话");
    testsupport::ExpectControls(Tpl(), {{1816, Kind::Edit},
                                        {1817, Kind::PushButton},
                                        {1818, Kind::PushButton},
                                        {1820, Kind::PushButton},
                                        {1822, Kind::PushButton},
                                        {1, Kind::PushButton},
                                        {1821, Kind::Static}});
    testsupport::ExpectNoOverlap(Tpl());
    const std::vector<std::pair<int, std::string>> texts = {
        {1817, "测试"}, {1818, "退出测试"}, {1820, "保存"}, {1822, "清空"}, {1, "退出"},
    };
    // Wraps the text in std::string, so a null text pointer is not handled here.
    for (const auto& [id, text] : texts) EXPECT_EQ(std::string(Find(id)->text), text) << id;
    const std::uint32_t log = Find(1816)->style;
    // The log edit needs all three flags at once: multiline, read-only and a vertical scroll bar.
    EXPECT_TRUE((log & style::kMultiline) && (log & style::kReadOnly) && (log & style::kVScroll));
}

}  // namespace
