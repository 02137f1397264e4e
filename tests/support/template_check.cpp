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

Box BoxOf(const ControlTemplate& c) {
    int h = c.cy;
    if (c.kind == Kind::ComboList || c.kind == Kind::ComboEdit) h = kComboFieldHeight;
    return {c.x, c.y, c.x + c.cx, c.y + h};
}

bool Intersect(const Box& a, const Box& b) {
    return a.l < b.r && b.l < a.r && a.t < b.b && b.t < a.b;
}

bool Holds(const Box& outer, const Box& inner) {
    return outer.l <= inner.l && outer.t <= inner.t && inner.r <= outer.r && inner.b <= outer.b;
}

bool IsContainer(Kind k) { return k == Kind::GroupBox || k == Kind::Tab; }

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
    auto isAllowed = [&](int a, int b) {
        for (const auto& [x, y] : allowed)
            if ((x == a && y == b) || (x == b && y == a)) return true;
        return false;
    };
    const Box area{0, 0, tpl.cx, tpl.cy};
    const auto& cs = tpl.controls;
    for (size_t i = 0; i < cs.size(); ++i) {
        const Box bi = BoxOf(cs[i]);
        EXPECT_TRUE(Holds(area, bi)) << "dialog " << tpl.id << ": control " << cs[i].id << " \"" << cs[i].text
                                     << "\" at " << cs[i].x << "," << cs[i].y << " lies outside the dialog";
        for (size_t j = i + 1; j < cs.size(); ++j) {
            const Box bj = BoxOf(cs[j]);
            if (!Intersect(bi, bj)) continue;
            if (IsContainer(cs[i].kind) && Holds(bi, bj)) continue;
            if (IsContainer(cs[j].kind) && Holds(bj, bi)) continue;
            if (isAllowed(cs[i].id, cs[j].id)) continue;
            ADD_FAILURE() << "dialog " << tpl.id << ": controls " << cs[i].id << " \"" << cs[i].text << "\" and "
                          << cs[j].id << " \"" << cs[j].text << "\" overlap";
        }
    }
}

}  // namespace testsupport
