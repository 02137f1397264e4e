// Saving and loading one moving-head programme (32 blocks of the moving-head
// area) to and from a file, for the two moving-head dialogs' file buttons.
#pragma once

// The scene programme of the scene editor's effect-light mode.
void SaveSceneProgramme();
void LoadSceneProgramme();
// The sound-control programme of the sound mode last read.
void SaveSoundProgramme();
void LoadSoundProgramme();
