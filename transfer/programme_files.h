// Saving and loading one moving-head programme (32 blocks of the moving-head
// area) to and from a file, for the two moving-head dialogs' file buttons.
#pragma once
#include "display/programme_jobs.h"

// The block transfers behind the dialogs' file buttons.
ProgrammeFileJobs& ProgrammeFileTransfers();
