// Network worlds of a test's own: fresh network namespaces, so that the
// discovery broadcast and the controllers' addresses never touch the
// machine's network.
//
// How sockets and threads meet namespaces on Linux (checked by the tests in
// tests/net/udp_socket_test.cpp):
// - the network namespace is per thread; a socket belongs for life to the
//   namespace its creating thread was in at socket();
// - a new thread starts in the namespace its creator is in at that moment.
// So a test that calls Enter() on its own thread first has every socket and
// worker thread the tool creates afterwards inside; threads created before
// Enter (a worker pool started earlier) stay where they were.
//
// A namespace lives while this object, a thread inside it or a socket made
// in it exists; with it go its interfaces (the veth pairs of TestLan too),
// so nothing is left behind when a test fails or the process dies.
//
// Creating a namespace needs CAP_SYS_ADMIN (root); without it Ok() is false
// and tests skip with VANTOR_NETNS_OR_SKIP.
#pragma once
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace testsupport {

class NetNamespace {
public:
    NetNamespace();   // a fresh namespace holding only a loopback that is down
    ~NetNamespace();  // takes the calling thread back out if it is inside
    NetNamespace(const NetNamespace&) = delete;
    NetNamespace& operator=(const NetNamespace&) = delete;

    bool Ok() const { return fd_ >= 0; }
    const std::string& Error() const { return error_; }

    // Loopback up and 255.255.255.255 routed over it with source 127.0.0.1,
    // so a broadcast reaches sockets bound to 0.0.0.0 in this namespace.
    bool Up();
    // Runs `ip args...` inside; its complaint, if any, goes to Error().
    bool RunIp(const std::vector<std::string>& args);

    // Moves the calling thread in. The thread's namespace before its first
    // Enter is remembered, so Leave returns there even after nested Enters.
    bool Enter();
    bool EnterForThisThread() { return Enter(); }
    // Moves the calling thread back to where it was before Enter; on a
    // thread that never called Enter (one born inside) it does nothing.
    static bool Leave();

    // Runs fn on a fresh thread inside and waits for it.
    void RunInNamespace(const std::function<void()>& fn);
    // Starts fn on a fresh thread inside (an emulator's loop); join it.
    std::thread StartInNamespace(std::function<void()> fn);

    // A path naming this namespace for `ip ... netns PATH`.
    std::string Path() const;

    // True when the calling thread is inside a namespace made here. Tests
    // check it before any send that is not to loopback.
    static bool InTestNamespace();

private:
    int fd_ = -1;
    std::string error_;
};

// Three namespaces on one Ethernet segment: the tool at 10.77.0.1 (on a
// bridge) and controllers at 10.77.0.2 and 10.77.0.3, each behind a veth
// pair. 255.255.255.255 from the tool's namespace goes out on the segment
// and reaches both controllers.
class TestLan {
public:
    static constexpr const char* kToolIp = "10.77.0.1";
    static constexpr const char* kPeerIp = "10.77.0.2";
    static constexpr const char* kOtherPeerIp = "10.77.0.3";

    TestLan();
    bool Ok() const { return ok_; }
    const std::string& Error() const { return error_; }

    NetNamespace tool;
    NetNamespace peer;
    NetNamespace otherPeer;

private:
    bool ok_ = false;
    std::string error_;
};

}  // namespace testsupport

// Skips the test when a namespace could not be made (not root).
#define VANTOR_NETNS_OR_SKIP(ns)                                            \
    do {                                                                    \
        if (!(ns).Ok()) GTEST_SKIP() << "no network namespace: " << (ns).Error(); \
    } while (0)
