// The moving-head programme-file jobs: the state the two moving-head dialogs
// share with the block transfer, and the jobs the dialogs' file buttons
// start, which the application installs before any dialog opens.
#pragma once
#include <atomic>

// A programme-file job of the moving-head scene or sound dialog runs.
extern std::atomic<int> g_MhSceneFileSaving;
extern std::atomic<int> g_MhSceneFileLoading;
extern std::atomic<int> g_MhSoundFileSaving;
extern std::atomic<int> g_MhSoundFileLoading;
// The programme of that job: scene mode M (1..16), sound mode N (1..8).
extern std::atomic<int> g_MhSceneFileMode;
extern std::atomic<int> g_MhSoundMode;

// Saving and loading one moving-head programme to and from a file.
class ProgrammeFileJobs {
public:
    virtual ~ProgrammeFileJobs() = default;
    // The scene programme of the scene editor's effect-light mode.
    virtual void SaveScene() = 0;
    virtual void LoadScene() = 0;
    // The sound-control programme of the sound mode last read.
    virtual void SaveSound() = 0;
    virtual void LoadSound() = 0;
};

void SetProgrammeFileJobs(ProgrammeFileJobs* jobs);
ProgrammeFileJobs& ProgrammeFiles();
