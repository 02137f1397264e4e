/*
 * Keeps the state of the program's single file job. TransferFile holds the job's file: a save
 * streams records into a temporary file that Commit renames over the chosen path, and a load reads
 * the whole file into memory when it opens, so it can be checked before anything is sent.
 * TransferJob tracks the request in flight, its copies, a held record and the speed requests at
 * the job's start and end. Every public method of both classes takes its object's mutex, so the
 * GUI thread and the receive worker can share them. TransferJob only decides: Pass returns a Step
 * for the caller to send, and a generation number, bumped on each change, lets the caller drop a
 * step made stale by an answer that came meanwhile.
 */
#include "transfer/transfer_job.h"

#include "protocol/commands.h"
#include "protocol/frames.h"
#include "protocol/memory_block.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

std::atomic<int> g_BlockCount{0};
// Starts at 527, the memory-block record size; a job sets it before its first request.
std::atomic<int> g_TransferRecordSize{527};

TransferFile g_TransferFile;
std::atomic<bool> g_SpeedBackPending{false};

namespace {
std::string Reason(int err) { return std::strerror(err); }

constexpr const char* kNotRegularFile = "不是普通文件";
constexpr const char* kTooLargeFile = "文件过大，不是配置文件";
// Block numbers are 16-bit: no file holds more than every block of the four
// areas.
constexpr std::uint64_t kLargestBlockFile = 4ull * 65535 * 527;
}  // namespace

bool TransferFile::Create(const std::string& path, std::string* reason) {
    std::lock_guard lock(mu_);
    if (open_) return false;
    // The chosen name must be one the finished file can take.
    struct stat st {};
    // A path that does not exist passes, because stat fails. A directory or other non-regular
    // entry is refused here rather than at the final rename, and an existing regular file is
    // replaced only at Commit.
    if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        if (reason) *reason = S_ISDIR(st.st_mode) ? Reason(EISDIR) : kNotRegularFile;
        return false;
    }
    // Beside the chosen file, so the rename stays on one file system. One
    // left by a save that never ended is replaced.
    const std::string temp = path + ".part";
    // ENOENT just means no leftover. On EISDIR the open below fails and reports its own reason.
    if (::unlink(temp.c_str()) != 0 && errno != ENOENT && errno != EISDIR) {
        if (reason) *reason = Reason(errno);
        return false;
    }
    // O_EXCL with O_NOFOLLOW means the temporary file is always newly created, never an existing
    // file or a link it points to.
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
        if (reason) *reason = Reason(errno);
        return false;
    }
    fd_ = fd;
    open_ = true;
    saving_ = true;
    sendsStopped_ = false;
    path_ = path;
    tempPath_ = temp;
    return true;
}

bool TransferFile::OpenForReading(const std::string& path, std::string* reason) {
    std::lock_guard lock(mu_);
    if (open_) return false;
    // Not blocking: a FIFO with no writer must not hold the window.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        if (reason) *reason = Reason(errno);
        return false;
    }
    // Only a regular file of a size a block file can have is read: it is
    // read whole, on the window's thread.
    struct stat st {};
    const char* refused = nullptr;
    // An empty string marks an fstat failure, so the reason below comes from errno; the other
    // refusals carry their own text.
    if (::fstat(fd, &st) != 0) refused = "";
    else if (!S_ISREG(st.st_mode)) refused = kNotRegularFile;
    else if (static_cast<std::uint64_t>(st.st_size) > kLargestBlockFile) refused = kTooLargeFile;
    if (refused) {
        if (reason) *reason = *refused ? refused : Reason(errno);
        ::close(fd);
        return false;
    }
    std::vector<platform::Byte> data;
    // The size from fstat is only a hint. The loop reads until end of file, so a file that changes
    // while it is read is still taken as it is read.
    data.reserve(static_cast<std::size_t>(st.st_size));
    platform::Byte chunk[65536];
    // The loop stops once more than the limit is gathered. At most one 65536-byte chunk beyond
    // kLargestBlockFile is held before the check below refuses the file.
    while (data.size() <= kLargestBlockFile) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0) {
            if (errno == EINTR) continue;
            if (reason) *reason = Reason(errno);
            ::close(fd);
            return false;
        }
        if (n == 0) break;
        data.insert(data.end(), chunk, chunk + n);
    }
    ::close(fd);
    if (data.size() > kLargestBlockFile) {
        if (reason) *reason = kTooLargeFile;
        return false;
    }
    // The data is replaced only after a complete read. A load keeps no descriptor, so Close has
    // nothing to close for it.
    data_ = std::move(data);
    pos_ = 0;
    start_ = 0;
    open_ = true;
    saving_ = false;
    sendsStopped_ = false;
    path_ = path;
    return true;
}

bool TransferFile::IsOpen() const {
    std::lock_guard lock(mu_);
    return open_;
}

bool TransferFile::IsSaving() const {
    std::lock_guard lock(mu_);
    return open_ && saving_;
}

std::string TransferFile::Path() const {
    std::lock_guard lock(mu_);
    return path_;
}

bool TransferFile::Append(const platform::Byte* bytes, std::size_t n, std::string* reason) {
    std::lock_guard lock(mu_);
    if (!open_ || !saving_) return false;
    std::size_t done = 0;
    // write may take fewer bytes than asked, so the loop continues from where it stopped. A
    // failure part-way leaves a partial temporary file, which Close removes.
    while (done < n) {
        const ssize_t w = ::write(fd_, bytes + done, n - done);
        if (w < 0) {
            if (errno == EINTR) continue;
            if (reason) *reason = Reason(errno);
            return false;
        }
        done += static_cast<std::size_t>(w);
    }
    return true;
}

bool TransferFile::Commit(std::string* reason) {
    std::lock_guard lock(mu_);
    if (!open_ || !saving_) return false;
    // fsync comes before the rename so the contents reach the disk before the file takes the
    // chosen name. The first error among fsync, close and rename is the one reported.
    int err = ::fsync(fd_) == 0 ? 0 : errno;
    if (::close(fd_) != 0 && err == 0) err = errno;
    fd_ = -1;
    if (err == 0 && ::rename(tempPath_.c_str(), path_.c_str()) != 0) err = errno;
    if (err != 0) {
        ::unlink(tempPath_.c_str());
        if (reason) *reason = Reason(err);
    }
    open_ = false;
    saving_ = false;
    return err == 0;
}

std::vector<platform::Byte> TransferFile::Contents() const {
    std::lock_guard lock(mu_);
    return data_;
}

std::size_t TransferFile::Length() const {
    std::lock_guard lock(mu_);
    return data_.size();
}

std::size_t TransferFile::Position() const {
    std::lock_guard lock(mu_);
    return pos_;
}

bool TransferFile::AtEnd() const {
    std::lock_guard lock(mu_);
    return pos_ >= data_.size();
}

void TransferFile::Seek(std::size_t position) {
    std::lock_guard lock(mu_);
    // A position past the end is clamped to the length. The new position also becomes the base
    // that Progress measures from.
    pos_ = position < data_.size() ? position : data_.size();
    start_ = pos_;
}

int TransferFile::Progress(std::size_t end) const {
    std::lock_guard lock(mu_);
    if (end <= start_) return 100;
    // For example, with start 0, end 1054 and position 527, done is 527 and the result is 50. Any
    // position at or past end gives 100.
    const std::size_t done = pos_ < end ? pos_ - start_ : end - start_;
    return static_cast<int>(done * 100 / (end - start_));
}

std::size_t TransferFile::RunEnd(std::size_t n, std::size_t kindAt) const {
    std::lock_guard lock(mu_);
    // Steps record by record from start_ while each kind byte equals the first record's. With n
    // 527 and three whole records of kinds A, A, B, the result is 1054. A trailing partial record
    // is never counted.
    if (n == 0 || start_ + n > data_.size()) return data_.size();
    const platform::Byte kind = data_[start_ + kindAt];
    std::size_t at = start_;
    while (at + n <= data_.size() && data_[at + kindAt] == kind) at += n;
    return at;
}

bool TransferFile::Read(platform::Byte* out, std::size_t n) {
    std::lock_guard lock(mu_);
    // The subtraction cannot wrap, because Seek clamps pos_ and Read advances it only when enough
    // bytes remain.
    if (!open_ || saving_ || data_.size() - pos_ < n) return false;
    std::memcpy(out, data_.data() + pos_, n);
    pos_ += n;
    return true;
}

void TransferFile::Close() {
    std::lock_guard lock(mu_);
    if (!open_) return;
    // A save drops its descriptor and temporary file; a load only drops its bytes.
    if (saving_) {
        ::close(fd_);
        fd_ = -1;
        ::unlink(tempPath_.c_str());
    }
    data_.clear();
    pos_ = 0;
    start_ = 0;
    open_ = false;
    saving_ = false;
}

void TransferFile::StopSends() {
    std::lock_guard lock(mu_);
    // This stays set after Close. Only Create or OpenForReading clears it, and SendsAllowed is
    // false anyway once the file is closed.
    sendsStopped_ = true;
}

bool TransferFile::SendsAllowed() const {
    std::lock_guard lock(mu_);
    return open_ && !sendsStopped_;
}

// A job still counts as running after its file closes, while the end waits for the controller to
// return to the normal speed.
bool TransferJobRunning() { return g_TransferFile.IsOpen() || g_SpeedBackPending.load(); }

bool ProgrammeSaveRuns() { return g_MhSceneFileSaving.load() == 1 || g_MhSoundFileSaving.load() == 1; }

bool ProgrammeLoadRuns() { return g_MhSceneFileLoading.load() == 1 || g_MhSoundFileLoading.load() == 1; }

void ClearProgrammeFlags() {
    // All four flags are cleared whichever programme job ran.
    g_MhSceneFileSaving = 0;
    g_MhSceneFileLoading = 0;
    g_MhSoundFileSaving = 0;
    g_MhSoundFileLoading = 0;
}

namespace {
// Unsigned subtraction, read as signed, stays correct across the 32-bit clock wrapping: now 5 and
// then 0xFFFFFFFB give 10.
std::int32_t Since(std::uint32_t now, std::uint32_t then) { return static_cast<std::int32_t>(now - then); }

// The head of the controller's memory block record, up to its model byte.
bool IsMemoryBlockAnswer(const BYTE* r, int n) {
    return n >= kMemoryBlockSize && IsMemoryBlockHead(r, n);
}
}  // namespace

void TransferJob::Start(std::uint32_t now, bool saving, BYTE model, BYTE speedCode, int normalRate, int jobRate) {
    std::lock_guard lock(mu_);
    saving_ = saving;
    model_ = model;
    normalRate_ = normalRate;
    jobRate_ = jobRate;
    request_.Stop();
    back_.Stop();
    holding_ = false;
    inFlight_.clear();
    asked_ = {};
    // The bump invalidates any step decided under the previous job. Of the watches, only the
    // start's speed request is armed here.
    ++generation_;
    request_.MovedOn(now);
    start_.Asked(now, speedCode, SpeedWatch::Order::Alternate, normalRate, jobRate, usual_.Usual());
}

bool TransferJob::Saving() const {
    std::lock_guard lock(mu_);
    return saving_;
}

BYTE TransferJob::Model() const {
    std::lock_guard lock(mu_);
    return model_;
}

int TransferJob::JobRate() const {
    std::lock_guard lock(mu_);
    return jobRate_;
}

void TransferJob::SetJobRate(int rate) {
    std::lock_guard lock(mu_);
    jobRate_ = rate;
}

bool TransferJob::TakeSpeedStart(std::uint32_t now) {
    std::lock_guard lock(mu_);
    const std::int32_t took = start_.Take(now);
    // A negative time means no start request was waiting, so a second answer is not taken again.
    if (took < 0) return false;
    // Its answer came at the normal speed: what the controller took beyond
    // that is its usual answer time, the first guess for the job's requests.
    usual_.Take(took - 2 * WireMs(SpeedWatch::kFrameBytes, normalRate_));
    request_.MovedOn(now);
    return true;
}

bool TransferJob::SpeedStartWaiting() const {
    std::lock_guard lock(mu_);
    return start_.Waiting();
}

int TransferJob::WindowOf(int requestBytes) const {
    // Its callers already hold mu_. The margin added is 250 ms for a save and 300 ms for a load.
    return AnswerWindowMs(requestBytes, answerBytes_, jobRate_, usual_.Usual(), saving_ ? kSaveMarginMs : kLoadMarginMs);
}

void TransferJob::Sent(std::uint32_t now, const BYTE* frame, int n, TransferRequest asked, int answerBytes) {
    std::lock_guard lock(mu_);
    // The exact bytes are kept so every re-send repeats them. Sending a new request also ends any
    // hold.
    inFlight_.assign(frame, frame + n);
    asked_ = asked;
    answerBytes_ = answerBytes;
    holding_ = false;
    ++generation_;
    request_.Sent(now, WindowOf(n));
}

void TransferJob::SentAgain(std::uint32_t now) {
    std::lock_guard lock(mu_);
    if (request_.Armed()) request_.SentAgain(now);
}

TransferRequest TransferJob::Asked() const {
    std::lock_guard lock(mu_);
    return asked_;
}

TransferJob::Reply TransferJob::Match(const BYTE* r, int n) const {
    std::lock_guard lock(mu_);
    // Matches nothing when nothing is asked, as after Answered, StopWatches or Reset, or when the
    // reply is shorter than a command frame.
    if (n < kCommandFrameSize || asked_.command == 0) return Reply::NotAsked;
    const TransferRequest& a = asked_;
    BYTE model = 0;
    bool answers = false;
    switch (a.command) {
    case CMD_READ_BLOCK_COUNT:
        // Its bytes but the count are not the controller's to fill.
        answers = r[0] == FRAME_START_DEVICE && r[2] == a.command;
        // The reply's model byte is not used, so this command never yields OtherModel.
        model = model_;
        break;
    case CMD_READ_SMALL_BLOCK_COUNT:
        answers = r[0] == FRAME_START_DEVICE && r[2] == a.command;
        model = r[3];
        break;
    case CMD_READ_BLOCK:
        answers = IsMemoryBlockAnswer(r, n) && r[memory_block::kKind] == a.kind &&
                  BlockNumber(r + memory_block::kBlockHigh) == a.block;
        model = r[memory_block::kModel];
        break;
    case CMD_READ_SMALL_BLOCK:
    case CMD_BLOCK_WRITE_ACK:
        answers = r[0] == FRAME_START_DEVICE && r[2] == a.command && r[4] == a.kind && BlockNumber(r + 5) == a.block;
        model = r[3];
        break;
    case CMD_WRITE_SMALL_BLOCK:
        // The short form names the kind alone.
        answers = r[0] == FRAME_START_DEVICE && r[2] == a.command && r[4] == a.kind &&
                  (r[1] != 0x0A || BlockNumber(r + 5) == a.block);
        model = r[3];
        break;
    default: break;
    }
    if (!answers) return Reply::NotAsked;
    // A reply that answers the request but carries another model is kept apart from NotAsked so
    // the caller can report it.
    return model == model_ ? Reply::Answer : Reply::OtherModel;
}

std::int32_t TransferJob::Answered(std::uint32_t now) {
    std::lock_guard lock(mu_);
    // Returns 0 when no request is armed, for instance while a record is held.
    if (!request_.Armed()) return 0;
    const std::int32_t took = request_.Answered(now);
    const int n = static_cast<int>(inFlight_.size());
    // The learned answer time is the whole round trip less the wire time of the request and of its
    // answer, both at the job's rate.
    usual_.Take(took - WireMs(n, jobRate_) - WireMs(answerBytes_, jobRate_));
    request_.MovedOn(now);
    // Nothing in flight until the next request: a late copy's answer is
    // no answer.
    asked_ = {};
    ++generation_;
    return took;
}

int TransferJob::Copies() const {
    std::lock_guard lock(mu_);
    return request_.Copies();
}

void TransferJob::Hold(std::uint32_t now, const BYTE* frame, int n, TransferRequest asked, int answerBytes,
                       std::int32_t holdMs, int due) {
    std::lock_guard lock(mu_);
    inFlight_.assign(frame, frame + n);
    asked_ = asked;
    answerBytes_ = answerBytes;
    request_.Stop();
    ++generation_;
    holding_ = true;
    heldSince_ = now;
    holdMs_ = holdMs;
    due_ = due;
}

bool TransferJob::Holding() const {
    std::lock_guard lock(mu_);
    return holding_;
}

bool TransferJob::HeldAnswer(std::uint32_t now) {
    std::lock_guard lock(mu_);
    if (!holding_) return false;
    // Each answer restarts the hold's timer and counts one down. With due 2, the first answer
    // returns false and the second returns true.
    heldSince_ = now;
    return --due_ <= 0;
}

std::vector<BYTE> TransferJob::ReleaseHeld(std::uint32_t now) {
    std::lock_guard lock(mu_);
    if (!holding_) return {};
    holding_ = false;
    // The released record is watched as a fresh request from now.
    request_.Sent(now, WindowOf(static_cast<int>(inFlight_.size())));
    return inFlight_;
}

void TransferJob::StopWatches() {
    std::lock_guard lock(mu_);
    start_.Stop();
    request_.Stop();
    holding_ = false;
    asked_ = {};
    ++generation_;
}

void TransferJob::AskBack(std::uint32_t now, BYTE code, int normalRate) {
    std::lock_guard lock(mu_);
    back_.Asked(now, code, SpeedWatch::Order::JobSpeedFirst, normalRate, jobRate_, usual_.Usual());
}

void TransferJob::StopSpeedBack() {
    std::lock_guard lock(mu_);
    back_.Stop();
}

bool TransferJob::SpeedBackWaiting() const {
    std::lock_guard lock(mu_);
    return back_.Waiting();
}

void TransferJob::Reset() {
    std::lock_guard lock(mu_);
    start_.Stop();
    back_.Stop();
    request_.Stop();
    holding_ = false;
    asked_ = {};
    inFlight_.clear();
    ++generation_;
}

bool TransferJob::Current(unsigned generation) const {
    std::lock_guard lock(mu_);
    return generation == generation_;
}

TransferJob::Step TransferJob::Pass(std::uint32_t now) {
    std::lock_guard lock(mu_);
    Step s;
    s.generation = generation_;
    // While the start's speed request waits, it is the only watch passed; no request's re-send or
    // give-up is decided until it is answered.
    if (start_.Waiting()) {
        const SpeedWatch::Step w = start_.Pass(now);
        s.rate = w.rate;
        s.code = start_.Code();
        if (w.step == RequestWatch::Step::AskAgain) s.what = Step::SpeedStartAgain;
        if (w.step == RequestWatch::Step::GiveUp) s.what = Step::SpeedStartGaveUp;
        return s;
    }
    // A hold with no answers for holdMs sends the held record anyway and arms its watch from now.
    if (holding_ && Since(now, heldSince_) >= holdMs_) {
        holding_ = false;
        request_.Sent(now, WindowOf(static_cast<int>(inFlight_.size())));
        s.what = Step::SendAgain;
        s.frame = inFlight_;
        return s;
    }
    if (!holding_) {
        const RequestWatch::Step r = request_.Pass(now);
        if (r == RequestWatch::Step::AskAgain) {
            s.what = Step::SendAgain;
            s.frame = inFlight_;
            return s;
        }
        if (r == RequestWatch::Step::GiveUp) {
            s.what = Step::GaveUp;
            return s;
        }
    }
    // The end's speed request is passed only when the request watch asked for nothing this time.
    if (back_.Waiting()) {
        const SpeedWatch::Step w = back_.Pass(now);
        s.rate = w.rate;
        s.code = back_.Code();
        if (w.step == RequestWatch::Step::AskAgain) s.what = Step::SpeedBackAgain;
        if (w.step == RequestWatch::Step::GiveUp) s.what = Step::SpeedBackGaveUp;
    }
    return s;
}

TransferJob& TheTransferJob() {
    // One job for the whole program, built on first call; the language makes that first
    // construction safe against concurrent callers.
    static TransferJob job;
    return job;
}
