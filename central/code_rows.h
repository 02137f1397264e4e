// What the central-control page and the amplifier dialog share: reading a
// row of hexadecimal boxes, and the code frames and requests built from it.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/dialog.h"
#include "platform/types.h"

// Reads the boxes from column 1 on and stops at the first empty one; count
// is the number read. The columns (from 1) of the boxes read that do not
// hold exactly two hexadecimal digits go to *bad; then nothing is to be sent.
void ReadCodeRowBoxes(platform::Dialog& dlg, const int* boxes, int inUse, platform::Byte* code, int* count,
                      std::vector<int>* bad);

// ReadCodeRowBoxes with "ERROR!" shown for each bad box; false if there was one.
bool ReadCodeRow(platform::Dialog& dlg, const int* boxes, int inUse, platform::Byte* code, int* count);

// Two hexadecimal digits to their byte; false for any other text.
bool BoxTextToByte(const std::string& text, platform::Byte* value);

// OK and Cancel; true for OK.
bool ConfirmCodeChange(std::string_view text, std::string_view title);

// The frames, filled and sent under the frame lock; the model code is the
// one the command buffer carries.
void SendCodeWrite(platform::Byte group, platform::Byte row, const platform::Byte* code, int count);
void SendCodeErase(platform::Byte group, platform::Byte row);
void SendLearnRequest(platform::Byte group, platform::Byte mode);
