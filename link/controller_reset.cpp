/*
 * Keeps a registry of reset and start-up callbacks, keyed by name, and runs them when a new
 * controller appears or the window finishes starting. The callbacks are copied out under the
 * registry lock and run after it is released, so a callback can register again without blocking on
 * that lock. A controller reset first clears pending work and the link's own globals and records,
 * then runs each reset in name order.
 */
#include "link/controller_reset.h"

#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "link/com_link.h"
#include "link/frame_buffers.h"
#include "link/link_state.h"

namespace {

struct Entry {
    std::function<void()> reset;
    std::function<void()> atStart;
};

// Built on first use, so registrars of any file may run before it.
struct Registry {
    std::mutex lock;
    std::map<std::string, Entry> entries;
};

Registry& TheRegistry() {
    static Registry registry;
    return registry;
}

std::vector<Entry> Entries() {
    Registry& r = TheRegistry();
    std::lock_guard lock(r.lock);
    std::vector<Entry> entries;
    for (const auto& [name, entry] : r.entries) entries.push_back(entry);
    return entries;
}

// The model, the records and the counters of the link itself.
void ForgetLinkState() {
    // The model and the counters go back to their idle values; the query frame count takes
    // kNoQuery rather than zero.
    g_DeviceType = 0;
    g_CentralOnlyMode = 0;
    g_CurrentCodeGroup = 0;
    g_ParameterRecordArrived = false;
    g_RxLoopCount = 0;
    g_RxFrameCount = 0;
    g_QueryLoopCount = 0;
    g_QueryFrameCount = kNoQuery;
    // The records are zeroed under the frame lock, which shared sends also fill under, so no frame
    // is built from a half-cleared record.
    std::lock_guard lock(FrameLock());
    for (auto [record, size] : {std::pair<platform::Byte*, std::size_t>{g_ParameterRecord, sizeof g_ParameterRecord},
                                {g_SceneEffectsRecord, sizeof g_SceneEffectsRecord},
                                {g_CopyFrame, sizeof g_CopyFrame},
                                {g_CodeFrame, sizeof g_CodeFrame},
                                {g_EffectStepFrame, sizeof g_EffectStepFrame},
                                {g_SceneRecord, sizeof g_SceneRecord},
                                {g_GlideFrame, sizeof g_GlideFrame},
                                {g_DimmingUpperRecord, sizeof g_DimmingUpperRecord},
                                {g_SceneCopyRecord, sizeof g_SceneCopyRecord},
                                {g_StepPageRecord, sizeof g_StepPageRecord},
                                {g_StepCopyRecord, sizeof g_StepCopyRecord},
                                {g_CodeTableFrame, sizeof g_CodeTableFrame},
                                {g_SmallBlockRecord, sizeof g_SmallBlockRecord},
                                {g_MemoryBlockRecord, sizeof g_MemoryBlockRecord},
                                {g_AcParameterReply, sizeof g_AcParameterReply}})
        std::memset(record, 0, size);
}

}  // namespace

void RegisterControllerReset(const char* name, std::function<void()> reset, std::function<void()> atStart) {
    Registry& r = TheRegistry();
    std::lock_guard lock(r.lock);
    r.entries[name] = Entry{std::move(reset), std::move(atStart)};
}

void NoteFreshStart() {
    // Entries registered without an atStart are skipped.
    for (const Entry& e : Entries())
        if (e.atStart) e.atStart();
}

void ResetForNewController() {
    // Pending work is dropped first and the link state next, so each feature's reset already sees
    // the link globals zeroed.
    ResetPendingForNewController();
    ForgetLinkState();
    for (const Entry& e : Entries())
        if (e.reset) e.reset();
}
