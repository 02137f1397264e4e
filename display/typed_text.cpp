/*
 * Converts typed decimal text through the shared string control and shows one error box for each
 * bad character it reports.
 */
#include "display/typed_text.h"

#include "platform/message_box.h"
#include "protocol/string_control.h"

int TypedDecimal(const std::string& text) {
    int bad = 0;
    const int value = g_StringControl.DecimalTextToInt(text, &bad);
    for (int i = 0; i < bad; ++i) platform::MessageBox("ERROR!", "", platform::MB_OK);
    return value;
}
