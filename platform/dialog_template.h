// Dialog templates held as constant data: one table per dialog, in dialog
// units, fixed before any object is built.
#pragma once
#include <cstdint>
#include <span>

namespace platform {

enum class Kind {
    PushButton,     // push button; style kDefault makes it the default button
    RadioButton,    // automatic radio button; kGroup starts a new group
    CheckBox,       // automatic check box
    IconButton,     // push button that shows image `image` instead of text
    GroupBox,       // frame with a caption; drawn under the controls inside it
    Static,         // text label
    Picture,        // static that shows image `image` (still or animated GIF)
    Edit,           // single-line edit (kMultiline for a multi-line text box)
    ComboList,      // drop-down list without an edit field
    ComboEdit,      // drop-down list with an edit field
    Slider,         // horizontal slider (kVertical for a vertical one)
    Progress,       // progress bar
    Tab,            // tab control: a tab row, pages are child dialogs inside it
};

// Control styles (bit set).
namespace style {
constexpr std::uint32_t kGroup = 1u << 0;       // first control of a group (radio groups)
constexpr std::uint32_t kHidden = 1u << 1;      // not visible at creation
constexpr std::uint32_t kDisabled = 1u << 2;    // disabled at creation
constexpr std::uint32_t kVertical = 1u << 3;    // slider: vertical, minimum at the top
constexpr std::uint32_t kTicks = 1u << 4;       // slider: tick marks
constexpr std::uint32_t kTicksBoth = 1u << 5;   // slider: ticks on both sides
constexpr std::uint32_t kMultiline = 1u << 6;   // edit: multi-line with scroll bar
constexpr std::uint32_t kReadOnly = 1u << 7;    // edit: read-only
constexpr std::uint32_t kNumber = 1u << 8;      // edit: digits only
constexpr std::uint32_t kCenter = 1u << 9;      // text centred
constexpr std::uint32_t kRight = 1u << 10;      // text right-aligned
constexpr std::uint32_t kBorder = 1u << 11;     // static or picture with a sunken border
constexpr std::uint32_t kDefault = 1u << 12;    // push button: default button
constexpr std::uint32_t kNotify = 1u << 13;     // static: reports mouse events to its dialog
constexpr std::uint32_t kPushLike = 1u << 14;   // check box drawn as a push button
constexpr std::uint32_t kVScroll = 1u << 15;    // list or edit with vertical scroll bar
constexpr std::uint32_t kLink = 1u << 16;       // static: a link, a tab stop that Enter, Space and the
                                                // reader's press activate as a left click at its middle
}  // namespace style

// Dialog styles (bit set).
namespace dlgstyle {
constexpr std::uint32_t kCaption = 1u << 0;
constexpr std::uint32_t kSysMenu = 1u << 1;     // close box
constexpr std::uint32_t kResizable = 1u << 2;
constexpr std::uint32_t kMinimizeBox = 1u << 3;
constexpr std::uint32_t kMaximizeBox = 1u << 4;
constexpr std::uint32_t kChild = 1u << 5;       // a page created inside another dialog
}  // namespace dlgstyle

constexpr int kNoId = -1;  // labels nobody reaches by id

struct ControlTemplate {
    int id = kNoId;
    Kind kind = Kind::Static;
    const char* text = "";        // caption or first text (UTF-8)
    int x = 0, y = 0, cx = 0, cy = 0;  // dialog units; a combo box's cy holds its field and its dropped list
    std::uint32_t style = 0;
    int image = 0;                // image resource of Picture and IconButton controls
    const char* name = nullptr;   // what assistive technology reads where no caption shows one
};

struct DialogTemplate {
    int id = 0;
    const char* caption = "";
    int cx = 0, cy = 0;           // dialog units
    const char* fontName = "宋体";
    int fontPoints = 9;
    std::uint32_t style = 0;
    std::span<const ControlTemplate> controls;  // in creation (window-list) order
};

}  // namespace platform
