#include "transfer/transfer_job.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

std::atomic<int> g_BlockCount{0};

TransferFile g_TransferFile;
std::atomic<bool> g_SpeedBackPending{false};

namespace {
std::mutex g_pathLock;
std::string g_TransferFilePath;

std::string Reason(int err) { return std::strerror(err); }

constexpr const char* kNotRegularFile = "不是普通文件";
constexpr const char* kTooLargeFile = "文件过大，不是配置文件";
// Block numbers are 16-bit: no file holds more than every block of the four
// areas.
constexpr std::uint64_t kLargestBlockFile = 4ull * 65535 * 527;
}  // namespace

std::string TransferFilePath() {
    std::lock_guard lock(g_pathLock);
    return g_TransferFilePath;
}

void SetTransferFilePath(std::string path) {
    std::lock_guard lock(g_pathLock);
    g_TransferFilePath = std::move(path);
}

bool TransferFile::Create(const std::string& path, std::string* reason) {
    std::lock_guard lock(mu_);
    if (open_) return false;
    // The chosen name must be one the finished file can take.
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        if (reason) *reason = S_ISDIR(st.st_mode) ? Reason(EISDIR) : kNotRegularFile;
        return false;
    }
    // Beside the chosen file, so the rename stays on one file system. One
    // left by a save that never ended is replaced.
    const std::string temp = path + ".part";
    if (::unlink(temp.c_str()) != 0 && errno != ENOENT && errno != EISDIR) {
        if (reason) *reason = Reason(errno);
        return false;
    }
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
    if (::fstat(fd, &st) != 0) refused = "";
    else if (!S_ISREG(st.st_mode)) refused = kNotRegularFile;
    else if (static_cast<std::uint64_t>(st.st_size) > kLargestBlockFile) refused = kTooLargeFile;
    if (refused) {
        if (reason) *reason = *refused ? refused : Reason(errno);
        ::close(fd);
        return false;
    }
    std::vector<platform::Byte> data;
    data.reserve(static_cast<std::size_t>(st.st_size));
    platform::Byte chunk[65536];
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
    pos_ = position < data_.size() ? position : data_.size();
    start_ = pos_;
}

int TransferFile::Progress(std::size_t end) const {
    std::lock_guard lock(mu_);
    if (end <= start_) return 100;
    const std::size_t done = pos_ < end ? pos_ - start_ : end - start_;
    return static_cast<int>(done * 100 / (end - start_));
}

std::size_t TransferFile::RunEnd(std::size_t n, std::size_t kindAt) const {
    std::lock_guard lock(mu_);
    if (n == 0 || start_ + n > data_.size()) return data_.size();
    const platform::Byte kind = data_[start_ + kindAt];
    std::size_t at = start_;
    while (at + n <= data_.size() && data_[at + kindAt] == kind) at += n;
    return at;
}

bool TransferFile::Read(platform::Byte* out, std::size_t n) {
    std::lock_guard lock(mu_);
    if (!open_ || saving_ || data_.size() - pos_ < n) return false;
    std::memcpy(out, data_.data() + pos_, n);
    pos_ += n;
    return true;
}

void TransferFile::Close() {
    std::lock_guard lock(mu_);
    if (!open_) return;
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
    sendsStopped_ = true;
}

bool TransferFile::SendsAllowed() const {
    std::lock_guard lock(mu_);
    return open_ && !sendsStopped_;
}

bool TransferJobRunning() { return g_TransferFile.IsOpen() || g_SpeedBackPending.load(); }

bool ProgrammeSaveRuns() { return g_MhSceneFileSaving.load() == 1 || g_MhSoundFileSaving.load() == 1; }

bool ProgrammeLoadRuns() { return g_MhSceneFileLoading.load() == 1 || g_MhSoundFileLoading.load() == 1; }

void ClearProgrammeFlags() {
    g_MhSceneFileSaving = 0;
    g_MhSceneFileLoading = 0;
    g_MhSoundFileSaving = 0;
    g_MhSoundFileLoading = 0;
}
