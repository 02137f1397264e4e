/*
 * Defines the moving-head file-job flags and programme numbers, all starting at zero, and holds
 * the one ProgrammeFileJobs object installed with SetProgrammeFileJobs.
 */
#include "display/programme_jobs.h"

std::atomic<int> g_MhSceneFileSaving{0};
std::atomic<int> g_MhSceneFileLoading{0};
std::atomic<int> g_MhSoundFileSaving{0};
std::atomic<int> g_MhSoundFileLoading{0};
std::atomic<int> g_MhSceneFileMode{0};
std::atomic<int> g_MhSoundMode{0};

namespace {
// Set once, while the program's objects are built.
ProgrammeFileJobs* g_jobs = nullptr;
}  // namespace

void SetProgrammeFileJobs(ProgrammeFileJobs* jobs) { g_jobs = jobs; }

// Dereferences without a check, so SetProgrammeFileJobs must have run first with a non-null
// object.
ProgrammeFileJobs& ProgrammeFiles() { return *g_jobs; }
