#include "link/pending_reads.h"

#include <atomic>
#include <climits>
#include <map>
#include <mutex>

namespace {

// Built on first use, so registrars of any file may run before it.
struct Registry {
    std::mutex lock;
    std::map<int, PendingReadEntry> reads;  // by first code
};

// The lowest code any read is registered for.
std::atomic<int> g_lowestRead{INT_MAX};

Registry& TheRegistry() {
    static Registry registry;
    return registry;
}

}  // namespace

void RegisterPendingRead(int first, int last, PendingRead read) {
    Registry& r = TheRegistry();
    std::lock_guard lock(r.lock);
    r.reads[first] = PendingReadEntry{first, last, std::move(read)};
    if (first < g_lowestRead.load()) g_lowestRead = first;
}

bool MayHavePendingRead(int code) { return code >= g_lowestRead.load(); }

std::vector<PendingReadEntry> PendingReads() {
    Registry& r = TheRegistry();
    std::lock_guard lock(r.lock);
    std::vector<PendingReadEntry> reads;
    reads.reserve(r.reads.size());
    for (const auto& [first, entry] : r.reads) reads.push_back(entry);
    return reads;
}
