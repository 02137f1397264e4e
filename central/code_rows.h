// What the central-control page and the amplifier dialog share: reading a
// row of hexadecimal boxes, and the code frames and requests built from it.
#pragma once
#include <string_view>

#include "platform/dialog.h"
#include "platform/types.h"

// Reads the boxes from column 1 on and stops at the first empty one; count
// is the number read. Every box that does not hold exactly two hexadecimal
// digits shows "ERROR!"; then the result is false and nothing is to be sent.
bool ReadCodeRow(platform::Dialog& dlg, const int* boxes, int inUse, platform::Byte* code, int* count);

// One box of the whole-table write: false (after "ERROR!") for text that
// is not two hexadecimal digits; an empty box gives 0x00.
bool ReadCodeBox(platform::Dialog& dlg, int box, platform::Byte* value);

// OK and Cancel; true for OK.
bool ConfirmCodeChange(std::string_view text, std::string_view title);

// The frames, filled and sent under the frame lock; the model code is the
// one the command buffer carries.
void SendCodeWrite(platform::Byte group, platform::Byte row, const platform::Byte* code, int count);
void SendCodeErase(platform::Byte group, platform::Byte row);
void SendLearnRequest(platform::Byte group, platform::Byte mode);
