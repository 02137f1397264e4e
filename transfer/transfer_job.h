// The state of the one file job of the program: the block count and the file
// itself. The moving-head programme jobs' flags are in
// display/programme_jobs.h.
#pragma once
#include <atomic>
#include <cstddef>
#include <mutex>
#include <string>
#include <vector>

#include "display/programme_jobs.h"
#include "platform/types.h"

// Block count of the area being saved.
extern std::atomic<int> g_BlockCount;

// The file of the running job. A save writes a temporary file beside the
// chosen one and puts it in the chosen one's place only when complete; a load
// reads the whole file at once so it can be checked before a byte is sent.
// Open while a job runs: one job at a time. Used from the GUI thread (the
// handlers) and the receive worker (the parser, the watchdogs).
class TransferFile {
public:
    // False with the system's reason; the job does not start.
    bool Create(const std::string& path, std::string* reason);
    bool OpenForReading(const std::string& path, std::string* reason);
    bool IsOpen() const;
    bool IsSaving() const;
    std::string Path() const;

    // Save: appends one record; false (with the reason) when it cannot.
    bool Append(const platform::Byte* bytes, std::size_t n, std::string* reason);
    // Save: the temporary file takes the chosen name. False with the reason,
    // and the chosen file is as it was.
    bool Commit(std::string* reason);

    // Load: the whole file, the read position and the next n bytes. Seek
    // also marks where the load starts, for its progress.
    std::vector<platform::Byte> Contents() const;
    std::size_t Length() const;
    std::size_t Position() const;
    bool AtEnd() const;
    void Seek(std::size_t position);
    // Copies the next n bytes to out and moves on; false (nothing copied) when
    // fewer than n remain.
    bool Read(platform::Byte* out, std::size_t n);
    // Load progress in hundredths: the share of the records from the start to
    // `end` that have been read.
    int Progress(std::size_t end) const;
    // The end of the run of records of the start's kind (record size n, kind
    // byte at kindAt).
    std::size_t RunEnd(std::size_t n, std::size_t kindAt) const;

    // Ends the job's file: a save's temporary file is removed, so the chosen
    // file stays as it was.
    void Close();

    // The job of this file sends nothing more, from its end on; a file
    // opened for the next job lifts that.
    void StopSends();
    bool SendsAllowed() const;

private:
    mutable std::mutex mu_;
    bool open_ = false;
    bool saving_ = false;
    bool sendsStopped_ = false;
    int fd_ = -1;
    std::string path_;
    std::string tempPath_;
    std::vector<platform::Byte> data_;
    std::size_t pos_ = 0;
    std::size_t start_ = 0;
};

extern TransferFile g_TransferFile;
// The path of the last file chosen.
std::string TransferFilePath();
void SetTransferFilePath(std::string path);

// A job's end asked the controller back to the normal speed and the port
// waits for its answer (or for the serial worker to give up on it).
extern std::atomic<bool> g_SpeedBackPending;

// A file job runs (its file is open, or its end waits for the normal speed):
// the file buttons start no other.
bool TransferJobRunning();
// Any programme-file job flag is set.
bool ProgrammeSaveRuns();
bool ProgrammeLoadRuns();
void ClearProgrammeFlags();
