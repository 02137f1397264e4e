// Checks of dialog templates as data: the ids other code reaches exist with
// the right kind, and no two controls cover each other.
#pragma once
#include <initializer_list>
#include <utility>
#include <vector>

#include "platform/dialog_template.h"

namespace testsupport {

struct ExpectedControl {
    int id;
    platform::Kind kind;
};

// Fails the test for each id missing from tpl or present with another kind,
// and for ids that appear twice.
void ExpectControls(const platform::DialogTemplate& tpl, std::initializer_list<ExpectedControl> expected);
void ExpectControls(const platform::DialogTemplate& tpl, const std::vector<ExpectedControl>& expected);

// Fails the test for each pair of controls whose rectangles intersect, unless
// one is a group box or tab control that holds the other whole, or the pair
// (by id) is listed in allowed. Controls outside the dialog's area fail too.
// Combo boxes count with a one-line field height (12 units), not their
// dropped height.
void ExpectNoOverlap(const platform::DialogTemplate& tpl,
                     std::initializer_list<std::pair<int, int>> allowed = {});

}  // namespace testsupport
