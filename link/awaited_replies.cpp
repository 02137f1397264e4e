/*
 * Keeps one atomic slot per reply kind, holding the awaited key plus one, so that key 0 can be
 * stored and 0 means nothing is awaited. Outgoing frames set a slot from their command and
 * addressing bytes. A reply checks or claims its slot with compare-exchange, so only one taker can
 * succeed.
 */
#include "link/awaited_replies.h"

#include <cstddef>
#include <atomic>

#include "protocol/commands.h"
#include "protocol/frames.h"

namespace {

// A slot holds the key awaited plus one; 0 when nothing is.
constexpr int kNothing = 0;

std::atomic<int> g_awaited[static_cast<std::size_t>(AwaitedReply::Count)];

std::atomic<int>& Slot(AwaitedReply kind) { return g_awaited[static_cast<std::size_t>(kind)]; }

// A new request of the same kind replaces whatever key was awaited before.
void Await(AwaitedReply kind, int key) { Slot(kind) = key + 1; }

}  // namespace

void NoteRequestSent(const platform::Byte* f, int n) {
    // Only tool frames whose length byte equals n are noted, and the frame needs at least 8 bytes
    // because bytes up to f[5] are read.
    if (f == nullptr || n < 8 || f[0] != FRAME_START_TOOL || f[1] != n) return;
    switch (f[2]) {
        case CMD_READ_SCENE:
        case CMD_WRITE_SCENE: Await(AwaitedReply::SceneRecord, f[4]); break;
        case CMD_READ_SCENE_EFFECTS:
        case CMD_WRITE_SCENE_EFFECTS: Await(AwaitedReply::SceneEffects, f[4]); break;
        case CMD_COPY_SCENE: Await(AwaitedReply::CopySource, f[4]); break;
        case CMD_READ_EFFECT_STEP: Await(AwaitedReply::Step, StepReplyKey(f[4], f[5])); break;
        case CMD_READ_CODE_GROUP: Await(AwaitedReply::CodeGroup, f[4]); break;
        case CMD_READ_PARAMETERS:
        case CMD_WRITE_PARAMETERS: Await(AwaitedReply::Parameters, f[3]); break;
        case CMD_GLOBAL_SETTINGS: Await(AwaitedReply::GlobalSettings, 0); break;
        case CMD_READ_CODE_TABLE:
        case CMD_WRITE_CODE_TABLE: Await(AwaitedReply::CodeTable, 0); break;
        case CMD_LEARN_CODE:
            // Learning is awaited only for a full command-frame size; a D4 frame of any other
            // length leaves the slot as it was.
            if (n == kCommandFrameSize) Await(AwaitedReply::LearnedCode, CodeReplyKey(f[4], f[5]));
            break;
        default: break;
    }
}

bool AwaitsReply(AwaitedReply kind, int key) { return key >= 0 && Slot(kind).load() == key + 1; }

bool AwaitsAnyReply(AwaitedReply kind) { return Slot(kind).load() != kNothing; }

bool TakeAwaitedReply(AwaitedReply kind, int key) {
    int expected = key + 1;
    // For example, key 3 succeeds only while the slot holds 4 and then resets it to 0. A negative
    // key never matches.
    return key >= 0 && Slot(kind).compare_exchange_strong(expected, kNothing);
}

void ForgetAwaitedReply(AwaitedReply kind) { Slot(kind) = kNothing; }

void ForgetAwaitedReplies() {
    for (auto& slot : g_awaited) slot = kNothing;
}
