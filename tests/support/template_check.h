// Checks of dialog templates as data: the ids other code reaches exist with
// the right kind, no two controls cover each other, and texts fit.
#pragma once
#include <initializer_list>
#include <string>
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

// The first control with this id, or nullptr.
const platform::ControlTemplate* FindControl(const platform::DialogTemplate& tpl, int id);

// The first control of this kind with exactly this text, or nullptr.
const platform::ControlTemplate* FindByText(const platform::DialogTemplate& tpl, platform::Kind kind,
                                            const std::string& text);

// A combo box counts with its one-line field (12 units), not its dropped height.
int FieldHeight(const platform::ControlTemplate& c);

// Whether inner lies wholly within outer, inner at its field height.
bool Holds(const platform::ControlTemplate& outer, const platform::ControlTemplate& inner);

// Width of a UTF-8 text at 9 points: a CJK character or full-width sign 8
// units, anything else 4. Sets *endsInFullWidthSign when the last character
// is a full-width sign, whose right half is blank.
int TextWidth(const std::string& s, bool* endsInFullWidthSign);

struct TextFitOptions {
    bool checkEditHeight = true;  // edits at least one line (12 units) high
};

// Fails the test for each control too small for its text: statics, radio
// buttons, push buttons and group boxes by text width, and the heights of
// statics, radios, buttons, dropped lists and (optionally) edits.
void ExpectTextsFit(const platform::DialogTemplate& tpl, TextFitOptions options = {});

}  // namespace testsupport
