/*
 * Makes fresh network namespaces for tests. Each is created by unshare on a short-lived thread and
 * kept alive by the descriptor that thread opens. The device and inode of each live namespace go
 * into g_made, which InTestNamespace checks. Enter and Leave move the calling thread, remembering
 * its home namespace per thread. RunIp spawns ip from a thread inside. TestLan joins three
 * namespaces with a bridge and veth pairs.
 */
#include "tests/support/netns.h"

#include <fcntl.h>
#include <sched.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <utility>

extern char** environ;

namespace testsupport {

namespace {

constexpr const char* kThreadNs = "/proc/thread-self/ns/net";

// Identities of the namespaces made here, for InTestNamespace.
std::mutex g_madeMutex;
// Guarded by g_madeMutex; an entry is added only for a namespace whose descriptor opened and
// removed by its destructor.
std::vector<std::pair<dev_t, ino_t>> g_made;

// The calling thread's namespace before its first Enter.
thread_local int t_homeFd = -1;

// Two namespace descriptors name the same namespace exactly when their files share device and
// inode.
bool Identity(int fd, std::pair<dev_t, ino_t>* id) {
    struct stat st {};
    if (fstat(fd, &st) != 0) return false;
    *id = {st.st_dev, st.st_ino};
    return true;
}

std::string Errno(const char* what) { return std::string(what) + ": " + std::strerror(errno); }

}  // namespace

NetNamespace::NetNamespace() {
    // unshare on a thread of its own, so no test thread changes namespace;
    // the descriptor keeps the namespace alive after that thread has ended.
    std::thread([this] {
        if (unshare(CLONE_NEWNET) != 0) {
            error_ = Errno("unshare(CLONE_NEWNET) (needs CAP_SYS_ADMIN)");
            return;
        }
        fd_ = open(kThreadNs, O_RDONLY | O_CLOEXEC);
        if (fd_ < 0) error_ = Errno("open ns");
    }).join();
    std::pair<dev_t, ino_t> id;
    // A namespace whose identity cannot be read works but is never counted by InTestNamespace.
    if (fd_ >= 0 && Identity(fd_, &id)) {
        std::lock_guard lock(g_madeMutex);
        g_made.push_back(id);
    }
}

NetNamespace::~NetNamespace() {
    if (fd_ < 0) return;
    std::pair<dev_t, ino_t> mine, here;
    bool known = Identity(fd_, &mine);
    int cur = open(kThreadNs, O_RDONLY | O_CLOEXEC);
    // Leaves only when the calling thread is inside this very namespace, so destroying one never
    // moves a thread that sits elsewhere.
    if (known && cur >= 0 && Identity(cur, &here) && here == mine) Leave();
    if (cur >= 0) close(cur);
    if (known) {
        // Threads still inside now count as outside: safe for the checks.
        std::lock_guard lock(g_madeMutex);
        g_made.erase(std::remove(g_made.begin(), g_made.end(), mine), g_made.end());
    }
    close(fd_);
}

bool NetNamespace::Enter() {
    if (fd_ < 0) return false;
    // The home is recorded only on the first Enter, so nested Enters into other namespaces still
    // return to the original one.
    if (t_homeFd < 0) {
        t_homeFd = open(kThreadNs, O_RDONLY | O_CLOEXEC);
        if (t_homeFd < 0) {
            error_ = Errno("open own ns");
            return false;
        }
    }
    if (setns(fd_, CLONE_NEWNET) != 0) {
        error_ = Errno("setns");
        return false;
    }
    return true;
}

bool NetNamespace::Leave() {
    if (t_homeFd < 0) return true;
    bool ok = setns(t_homeFd, CLONE_NEWNET) == 0;
    // The home descriptor is dropped even when setns fails, so the next Enter records the thread's
    // then namespace afresh.
    close(t_homeFd);
    t_homeFd = -1;
    return ok;
}

void NetNamespace::RunInNamespace(const std::function<void()>& fn) {
    StartInNamespace(fn).join();
}

std::thread NetNamespace::StartInNamespace(std::function<void()> fn) {
    // The thread gets a copy of the descriptor, not this. The object must still exist when the new
    // thread calls setns.
    int fd = fd_;
    return std::thread([fd, fn = std::move(fn)] {
        // The thread ends here, so it need not find its way back.
        if (fd >= 0 && setns(fd, CLONE_NEWNET) == 0) fn();
        else ADD_FAILURE() << "could not enter the test namespace";
    });
}

std::string NetNamespace::Path() const {
    // Names the descriptor through /proc, so the namespace is reachable by path while this object
    // holds it open.
    return "/proc/" + std::to_string(getpid()) + "/fd/" + std::to_string(fd_);
}

bool NetNamespace::InTestNamespace() {
    int cur = open(kThreadNs, O_RDONLY | O_CLOEXEC);
    if (cur < 0) return false;
    std::pair<dev_t, ino_t> here;
    bool known = Identity(cur, &here);
    close(cur);
    if (!known) return false;
    std::lock_guard lock(g_madeMutex);
    return std::find(g_made.begin(), g_made.end(), here) != g_made.end();
}

bool NetNamespace::RunIp(const std::vector<std::string>& args) {
    if (fd_ < 0) return false;
    std::vector<std::string> words{"ip"};
    words.insert(words.end(), args.begin(), args.end());
    std::string command;
    // The joined command text is used only in the error message.
    for (const auto& w : words) command += (command.empty() ? "" : " ") + w;

    int out[2];
    if (pipe2(out, O_CLOEXEC) != 0) {
        error_ = Errno("pipe");
        return false;
    }
    bool ok = false;
    std::string problem;
    // A spawned process starts in the namespace of the thread that spawns
    // it, so spawn from a thread that is inside.
    RunInNamespace([&] {
        std::vector<char*> argv;
        for (auto& w : words) argv.push_back(w.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // dup2 gives the child's stdout and stderr copies without close-on-exec, while the pipe
        // ends themselves stay closed in the child.
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        posix_spawn_file_actions_adddup2(&actions, out[1], 2);
        pid_t pid = -1;
        int rc = posix_spawnp(&pid, "ip", &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        // The write end is closed here in the parent, so the read loop sees end of file once ip
        // exits.
        close(out[1]);
        if (rc != 0) {
            problem = std::string("cannot run ip: ") + std::strerror(rc);
            return;
        }
        char chunk[256];
        ssize_t n;
        while ((n = read(out[0], chunk, sizeof chunk)) > 0) problem.append(chunk, static_cast<std::size_t>(n));
        int status = 0;
        // waitpid is retried when a signal interrupts it, so the exit status is always collected.
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    });
    close(out[0]);
    if (!ok) error_ = command + ": " + problem;
    return ok;
}

bool NetNamespace::Up() {
    // The route needs lo up first, and && stops at the first failing step.
    return RunIp({"link", "set", "lo", "up"}) &&
           RunIp({"route", "add", "255.255.255.255/32", "dev", "lo", "src", "127.0.0.1"});
}

TestLan::TestLan() {
    if (!tool.Ok() || !peer.Ok() || !otherPeer.Ok()) {
        // Reports the error of the first namespace that could not be made.
        error_ = !tool.Ok() ? tool.Error() : !peer.Ok() ? peer.Error() : otherPeer.Error();
        return;
    }
    // Interface names are per namespace and these namespaces are new, so
    // fixed names cannot clash with anything.
    auto ip = [this](NetNamespace& ns, std::vector<std::string> args) {
        // After one step fails the rest are skipped, so error_ keeps the first failure.
        if (!ok_) return;
        if (!ns.RunIp(args)) {
            ok_ = false;
            error_ = ns.Error();
        }
    };
    ok_ = true;
    ip(tool, {"link", "set", "lo", "up"});
    ip(tool, {"link", "add", "br0", "type", "bridge"});
    ip(tool, {"addr", "add", std::string(kToolIp) + "/24", "dev", "br0"});
    ip(tool, {"link", "set", "br0", "up"});
    const std::pair<NetNamespace*, const char*> peers[] = {{&peer, kPeerIp}, {&otherPeer, kOtherPeerIp}};
    int n = 0;
    for (auto [ns, addr] : peers) {
        std::string port = "vp" + std::to_string(n++);
        // The peer end is made straight inside the controller's namespace as eth0, while the tool
        // side stays as vp0 or vp1 and joins the bridge.
        ip(tool, {"link", "add", port, "type", "veth", "peer", "name", "eth0", "netns", ns->Path()});
        ip(tool, {"link", "set", port, "master", "br0", "up"});
        ip(*ns, {"link", "set", "lo", "up"});
        ip(*ns, {"addr", "add", std::string(addr) + "/24", "dev", "eth0"});
        ip(*ns, {"link", "set", "eth0", "up"});
    }
    // Routes the broadcast out of the bridge with the tool's own address, so it reaches both
    // controllers.
    ip(tool, {"route", "add", "255.255.255.255/32", "dev", "br0", "src", kToolIp});
}

}  // namespace testsupport
