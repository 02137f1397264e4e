/*
 * Checks dialog templates as plain data inside gtest: expected ids and kinds, the overlap and
 * bounds of control rectangles, and whether texts fit their controls. Rectangles use FieldHeight,
 * so combo boxes count at one line. A group box or tab may hold other controls whole. Problems are
 * reported with EXPECT and ADD_FAILURE, so one call lists every problem instead of stopping at the
 * first.
 */
#include "tests/support/template_check.h"

#include <gtest/gtest.h>

#include <map>

namespace testsupport {
namespace {

using platform::ControlTemplate;
using platform::Kind;

constexpr int kComboFieldHeight = 12;

struct Box {
    int l, t, r, b;
};

// Right and bottom are exclusive; x 10 and cx 20 give l 10 and r 30.
Box BoxOf(const ControlTemplate& c) { return {c.x, c.y, c.x + c.cx, c.y + FieldHeight(c)}; }

// Strict comparisons mean controls that only touch edges, a.r == b.l, do not intersect.
bool Intersect(const Box& a, const Box& b) {
    return a.l < b.r && b.l < a.r && a.t < b.b && b.t < a.b;
}

bool BoxHolds(const Box& outer, const Box& inner) {
    return outer.l <= inner.l && outer.t <= inner.t && inner.r <= outer.r && inner.b <= outer.b;
}

bool IsContainer(Kind k) { return k == Kind::GroupBox || k == Kind::Tab; }

// Kinds are turned into names so that failure messages and kind comparisons print readably.
const char* KindName(Kind k) {
    switch (k) {
    case Kind::PushButton: return "PushButton";
    case Kind::RadioButton: return "RadioButton";
    case Kind::CheckBox: return "CheckBox";
    case Kind::IconButton: return "IconButton";
    case Kind::GroupBox: return "GroupBox";
    case Kind::Static: return "Static";
    case Kind::Picture: return "Picture";
    case Kind::Edit: return "Edit";
    case Kind::ComboList: return "ComboList";
    case Kind::ComboEdit: return "ComboEdit";
    case Kind::Slider: return "Slider";
    case Kind::Progress: return "Progress";
    case Kind::Tab: return "Tab";
    }
    return "?";
}

// Taking any range lets the initializer_list and vector overloads share one body. Controls with
// kNoId are skipped. Each repeat of an id fails once, and the first control with that id is the
// one checked for kind.
template <typename Range>
void Check(const platform::DialogTemplate& tpl, const Range& expected) {
    std::map<int, const ControlTemplate*> byId;
    for (const auto& c : tpl.controls) {
        if (c.id == platform::kNoId) continue;
        auto [it, fresh] = byId.emplace(c.id, &c);
        EXPECT_TRUE(fresh) << "dialog " << tpl.id << ": id " << c.id << " appears twice";
    }
    for (const auto& e : expected) {
        auto it = byId.find(e.id);
        if (it == byId.end()) {
            ADD_FAILURE() << "dialog " << tpl.id << ": id " << e.id << " missing (want " << KindName(e.kind) << ")";
            continue;
        }
        EXPECT_EQ(KindName(it->second->kind), std::string(KindName(e.kind)))
            << "dialog " << tpl.id << ": id " << e.id << " has the wrong kind";
    }
}

}  // namespace

void ExpectControls(const platform::DialogTemplate& tpl, std::initializer_list<ExpectedControl> expected) {
    Check(tpl, expected);
}

void ExpectControls(const platform::DialogTemplate& tpl, const std::vector<ExpectedControl>& expected) {
    Check(tpl, expected);
}

void ExpectNoOverlap(const platform::DialogTemplate& tpl, std::initializer_list<std::pair<int, int>> allowed) {
    // A listed pair is allowed in either order.
    auto isAllowed = [&](int a, int b) {
        for (const auto& [x, y] : allowed)
            if ((x == a && y == b) || (x == b && y == a)) return true;
        return false;
    };
    const Box area{0, 0, tpl.cx, tpl.cy};
    const auto& cs = tpl.controls;
    // Each unordered pair is checked once (j > i), so n controls take n(n-1)/2 comparisons.
    for (size_t i = 0; i < cs.size(); ++i) {
        const Box bi = BoxOf(cs[i]);
        EXPECT_TRUE(BoxHolds(area, bi)) << "dialog " << tpl.id << ": control " << cs[i].id << " \"" << cs[i].text
                                     << "\" at " << cs[i].x << "," << cs[i].y << " lies outside the dialog";
        for (size_t j = i + 1; j < cs.size(); ++j) {
            const Box bj = BoxOf(cs[j]);
            if (!Intersect(bi, bj)) continue;
            // A container is exempt only when it holds the other control whole; a partial overlap
            // still fails.
            if (IsContainer(cs[i].kind) && BoxHolds(bi, bj)) continue;
            if (IsContainer(cs[j].kind) && BoxHolds(bj, bi)) continue;
            if (isAllowed(cs[i].id, cs[j].id)) continue;
            ADD_FAILURE() << "dialog " << tpl.id << ": controls " << cs[i].id << " \"" << cs[i].text << "\" and "
                          << cs[j].id << " \"" << cs[j].text << "\" overlap";
        }
    }
}

const ControlTemplate* FindControl(const platform::DialogTemplate& tpl, int id) {
    for (const auto& c : tpl.controls)
        if (c.id == id) return &c;
    return nullptr;
}

const ControlTemplate* FindByText(const platform::DialogTemplate& tpl, Kind kind, const std::string& text) {
    for (const auto& c : tpl.controls)
        if (c.kind == kind && text == c.text) return &c;
    return nullptr;
}

int FieldHeight(const ControlTemplate& c) {
    return c.kind == Kind::ComboList || c.kind == Kind::ComboEdit ? kComboFieldHeight : c.cy;
}

// Inner's bottom uses its field height while outer keeps its full cy, so a dropped combo list
// inside a group box is not counted against it.
bool Holds(const ControlTemplate& outer, const ControlTemplate& inner) {
    return outer.x <= inner.x && outer.y <= inner.y && inner.x + inner.cx <= outer.x + outer.cx &&
           inner.y + FieldHeight(inner) <= outer.y + outer.cy;
}

// The sequence length comes from the lead byte: below 0x80 one byte, below 0xE0 two, below 0xF0
// three, otherwise four. The mask keeps the lead's payload bits, 0xFF >> 4 = 0x0F for three bytes.
// "中" (U+4E2D) adds 8 units and leaves the flag false, while "ab" adds 4 + 4.
int TextWidth(const std::string& s, bool* endsInFullWidthSign) {
    int w = 0;
    *endsInFullWidthSign = false;
    for (size_t i = 0; i < s.size();) {
        unsigned char b = s[i];
        unsigned cp = b;
        int len = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
        if (len > 1) {
            cp = b & (0xFF >> (len + 1));
            for (int k = 1; k < len; ++k) cp = (cp << 6) | (s[i + k] & 0x3F);
        }
        w += cp >= 0x2E80 ? 8 : 4;
        *endsInFullWidthSign = (cp >= 0x3000 && cp <= 0x303F) || (cp >= 0xFF01 && cp <= 0xFF1F);
        i += len;
    }
    return w;
}

void ExpectTextsFit(const platform::DialogTemplate& tpl, TextFitOptions options) {
    for (const auto& c : tpl.controls) {
        bool sign = false;
        int w = TextWidth(c.text, &sign);
        // The slack of 4 is the blank half of an 8-unit sign.
        int slack = sign ? 4 : 0;  // a full-width sign's right half is blank
        switch (c.kind) {
        case Kind::Static: EXPECT_GE(c.cx + slack, w) << c.text; EXPECT_GE(c.cy, 8) << c.text; break;
        // Radio buttons need their text width plus 12 units; a 16-unit text needs cx ≥ 28.
        case Kind::RadioButton: EXPECT_GE(c.cx + slack, 12 + w) << c.text; EXPECT_GE(c.cy, 10); break;
        case Kind::PushButton: EXPECT_GE(c.cx, w + 4) << c.text; EXPECT_GE(c.cy, 14) << c.text; break;
        case Kind::GroupBox: EXPECT_GE(c.cx, w + 12) << c.text; break;
        case Kind::ComboList:
        // For combo boxes, cy here is the dropped height, so this checks room for the list rather
        // than the field.
        case Kind::ComboEdit: EXPECT_GE(c.cy, 48) << c.id << ": the dropped list shows too few items"; break;
        case Kind::Edit:
            if (options.checkEditHeight) {
                EXPECT_GE(c.cy, 12) << c.id;
            }
            break;
        default: break;
        }
    }
}

}  // namespace testsupport
