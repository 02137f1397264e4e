/*
 * Checks that TypedDecimal returns the typed number, or -1 on any bad character, and shows one
 * plain OK box reading "ERROR!" for each bad character.
 */
#include "display/typed_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/message_box.h"
#include "tests/support/message_box_recorder.h"

namespace {

// Typed text reports each bad character once, in a plain message box.
TEST(TypedDecimalTest, OneErrorPerBadCharacter) {
    struct Case {
        const char* text;
        int value;
        size_t boxes;
    };
    // The two spaces in "1 2 3" give two boxes. The two full-width digits also give two, so bad
    // characters are counted per character rather than per byte.
    const Case cases[] = {{"12a3", -1, 1}, {"1 2 3", -1, 2}, {"１２", -1, 2}, {"5000", 5000, 0}};
    for (const Case& c : cases) {
        testsupport::MessageBoxRecorder boxes;
        EXPECT_EQ(TypedDecimal(c.text), c.value) << c.text;
        ASSERT_EQ(boxes.Texts(), std::vector<std::string>(c.boxes, "ERROR!")) << c.text;
        for (const auto& r : boxes.Records()) EXPECT_EQ(r.type, platform::MB_OK);
    }
}

}  // namespace
