#include "link/pending_reads.h"

#include <map>
#include <mutex>

namespace {

// Built on first use, so registrars of any file may run before it.
struct Registry {
    std::mutex lock;
    std::map<int, PendingReadEntry> reads;  // by first code
};

Registry& TheRegistry() {
    static Registry registry;
    return registry;
}

}  // namespace

void RegisterPendingRead(int first, int last, PendingRead read) {
    Registry& r = TheRegistry();
    std::lock_guard lock(r.lock);
    r.reads[first] = PendingReadEntry{first, last, std::move(read)};
}

std::vector<PendingReadEntry> PendingReads() {
    Registry& r = TheRegistry();
    std::lock_guard lock(r.lock);
    std::vector<PendingReadEntry> reads;
    reads.reserve(r.reads.size());
    for (const auto& [first, entry] : r.reads) reads.push_back(entry);
    return reads;
}
