// Private to platform/: the look the dialog templates were laid out for, set
// on the controls whose drawing the templates assume.
#pragma once

class QStyle;

namespace platform::detail {

// The application's style with three changes: a group box's frame runs from
// the middle of its caption's line to its bottom edge, the caption breaking
// the top line; a drop-down list opens below its field, as many rows as its
// dropped height holds; and a list's arrow button is as narrow as the
// templates allow for. Lives as long as the application.
QStyle* TemplateStyle();

}  // namespace platform::detail
