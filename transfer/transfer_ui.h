// What a transfer shows: the main window's status, progress bar and block
// counter, and the programme dialog's status, counter and file buttons.
#pragma once
#include <string>

#include "platform/types.h"

void ShowMainStatus(const std::string& text);  // static 1465 and the progress bar
void SetMainProgress(int position);
// Static 1689: two hex digits of the block number's low byte.
void ShowMainCounter(platform::Byte low);
// Status, progress bar and counter hidden.
void HideMainProgress();

// The dialog of the programme job that runs (scene or sound).
void StartProgrammeDisplay(bool sceneDialog, const std::string& status, bool showCounter);
void ShowProgrammeCounter(platform::Byte low);
// Status and counter hidden, the file buttons enabled again.
void EndProgrammeDisplay();

std::string CounterText(platform::Byte low);
