#include "transfer/transfer_job.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

std::atomic<int> g_MhSceneFileSaving{0};
std::atomic<int> g_MhSceneFileLoading{0};
std::atomic<int> g_MhSoundFileSaving{0};
std::atomic<int> g_MhSoundFileLoading{0};
std::atomic<int> g_MhSceneFileMode{0};
std::atomic<int> g_MhSoundMode{0};
std::atomic<int> g_BlockCount{0};

TransferFile g_TransferFile;

namespace {
std::mutex g_pathLock;
std::string g_TransferFilePath;

std::string Reason(int err) { return std::strerror(err); }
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
    // Beside the chosen file, so the rename stays on one file system.
    const std::string temp = path + ".part";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        if (reason) *reason = Reason(errno);
        return false;
    }
    fd_ = fd;
    open_ = true;
    saving_ = true;
    path_ = path;
    tempPath_ = temp;
    return true;
}

bool TransferFile::OpenForReading(const std::string& path, std::string* reason) {
    std::lock_guard lock(mu_);
    if (open_) return false;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (reason) *reason = Reason(errno);
        return false;
    }
    std::vector<platform::Byte> data;
    platform::Byte chunk[65536];
    for (;;) {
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
    data_ = std::move(data);
    pos_ = 0;
    open_ = true;
    saving_ = false;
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
    open_ = false;
    saving_ = false;
}

bool TransferJobRunning() { return g_TransferFile.IsOpen(); }

bool ProgrammeSaveRuns() { return g_MhSceneFileSaving.load() == 1 || g_MhSoundFileSaving.load() == 1; }

bool ProgrammeLoadRuns() { return g_MhSceneFileLoading.load() == 1 || g_MhSoundFileLoading.load() == 1; }

void ClearProgrammeFlags() {
    g_MhSceneFileSaving = 0;
    g_MhSceneFileLoading = 0;
    g_MhSoundFileSaving = 0;
    g_MhSoundFileLoading = 0;
}
