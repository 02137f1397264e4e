// The state of the one file job of the program: the block count and the file
// itself. The moving-head programme jobs' flags are in
// display/programme_jobs.h.
#pragma once
#include <atomic>
#include <cstdint>
#include <cstddef>
#include <mutex>
#include <string>
#include <vector>

#include "display/programme_jobs.h"
#include "platform/types.h"
#include "transfer/job_watch.h"

// Block count of the area being saved.
extern std::atomic<int> g_BlockCount;
// Size of the records the transfer in progress sends and receives: 527
// (memory blocks) or 72 (the small-block protocol).
extern std::atomic<int> g_TransferRecordSize;

// The file of the running job. A save writes a temporary file beside the
// chosen one and puts it in the chosen one's place only when complete; a load
// reads the whole file at once so it can be checked before a byte is sent.
// Open while a job runs: one job at a time. Used from the GUI thread (the
// handlers) and the receive worker (the parser, the job's watch).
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

// What the job last asked for: the reply that answers it carries this
// command (or its answer), kind and block; anything else is not taken.
struct TransferRequest {
    platform::Byte command = 0;
    platform::Byte kind = 0;
    int block = 0;
};

// The running job's watch: its speed requests, the request or record it has
// in flight, the re-sends, the give-ups and what answers it. It takes the
// clock and the answers in and tells what to send; it sends nothing itself,
// so it is tested without a port. Any thread.
class TransferJob {
public:
    // Saves: 251..599 ms before a re-send in the old pace, loads 301..999:
    // the margins beyond the wire and answer times.
    static constexpr std::int32_t kSaveMarginMs = 250;
    static constexpr std::int32_t kLoadMarginMs = 300;
    static constexpr std::int32_t kGiveUpMs = 10000;

    // A job starts at now: whether it saves, the model it is for, the
    // transfer speed it asks for, and the rates of the normal and the
    // transfer speed (0 on a link without speed). The request to the
    // transfer speed is watched from here.
    void Start(std::uint32_t now, bool saving, platform::Byte model, platform::Byte speedCode, int normalRate,
               int jobRate);
    bool Saving() const;
    platform::Byte Model() const;
    int JobRate() const;
    void SetJobRate(int rate);
    // The start's first answer, at now: true once.
    bool TakeSpeedStart(std::uint32_t now);
    bool SpeedStartWaiting() const;

    // A request or record of the job went out at now, exactly these bytes;
    // `asked` says what answers it and answerBytes how long that answer is.
    void Sent(std::uint32_t now, const platform::Byte* frame, int n, TransferRequest asked, int answerBytes);
    // The same request once more (its answer came damaged): a copy, which
    // does not move the job on.
    void SentAgain(std::uint32_t now);
    TransferRequest Asked() const;
    // Whether a reply answers what is in flight: by its command, kind and
    // block (a short acknowledgement names the kind only), and carrying the
    // job's model.
    enum class Reply { Answer, NotAsked, OtherModel };
    Reply Match(const platform::Byte* reply, int n) const;
    // The answer in flight was taken at now and moved the job on; the
    // milliseconds since the request first went.
    std::int32_t Answered(std::uint32_t now);
    // Copies of the request in flight sent so far.
    int Copies() const;

    // A short-acknowledgement load holds its next record back while answers
    // to copies of the record before may still come: it goes when `due` of
    // them came, or when none came for holdMs.
    void Hold(std::uint32_t now, const platform::Byte* frame, int n, TransferRequest asked, int answerBytes,
              std::int32_t holdMs, int due);
    bool Holding() const;
    // An answer to the record before came at now: true when the held record
    // may go now.
    bool HeldAnswer(std::uint32_t now);
    // The held record goes now: its bytes (watched from now), or none.
    std::vector<platform::Byte> ReleaseHeld(std::uint32_t now);

    // The job sends nothing more: no watch but the end's.
    void StopWatches();
    // The end asks the controller back to `code` (at normalRate) at now.
    void AskBack(std::uint32_t now, platform::Byte code, int normalRate);
    // The end's answer came: its watch stops.
    void StopSpeedBack();
    bool SpeedBackWaiting() const;
    // Every watch off (a disconnect, a new controller).
    void Reset();

    // What one pass of the receive worker asks of the link.
    struct Step {
        enum What { Nothing, SendAgain, SpeedStartAgain, SpeedBackAgain, GaveUp, SpeedStartGaveUp, SpeedBackGaveUp };
        What what = Nothing;
        std::vector<platform::Byte> frame;  // what to send (SendAgain)
        int rate = 0;                       // the line's speed to set first, 0: as it is
        platform::Byte code = 0;            // the speed asked for (the speed requests)
        unsigned generation = 0;            // the request this step is for
    };
    Step Pass(std::uint32_t now);
    // Whether `generation` is still the request in flight (or the held
    // record): a step decided before an answer came is not sent after it.
    bool Current(unsigned generation) const;

private:
    int WindowOf(int requestBytes) const;

    mutable std::mutex mu_;
    bool saving_ = false;
    platform::Byte model_ = 0;
    int normalRate_ = 0, jobRate_ = 0;
    AnswerTime usual_;
    SpeedWatch start_, back_;
    RequestWatch request_{kGiveUpMs, 0};
    std::vector<platform::Byte> inFlight_;
    TransferRequest asked_;
    int answerBytes_ = 0;
    unsigned generation_ = 0;
    // The held record.
    bool holding_ = false;
    std::uint32_t heldSince_ = 0;
    std::int32_t holdMs_ = 0;
    int due_ = 0;
};

TransferJob& TheTransferJob();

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
