// The answers the tool waits for: one per kind of record, named by the
// request that asked for it (the scene, step or group it names). Every
// request is noted as it goes out; a reply's branch takes the one it
// answers in one atomic step and acts only then, so a late, repeated or
// unasked answer finds nothing to take and is dropped.
#pragma once
#include "platform/types.h"

enum class AwaitedReply : int {
    SceneRecord,   // C1 read or C2 write of a scene (the dimming records too): scene
    SceneEffects,  // CA read or C8 write: scene
    CopySource,    // C4 copy of a scene: the source scene
    Step,          // E2 read of an effect step: mode * 256 + step
    CodeGroup,     // D3 read: group
    Parameters,    // D5 read or D0 write: the model asked
    GlobalSettings,  // FE read or write: 0
    CodeTable,     // D6 read or D7 write: 0
    LearnedCode,   // D4 learning: group * 256 + row
    Count
};

// Called with every frame the link sends, before it goes out.
void NoteRequestSent(const platform::Byte* frame, int n);
// Whether an answer of `kind` for `key` is awaited now.
bool AwaitsReply(AwaitedReply kind, int key);
// Whether any answer of `kind` is awaited.
bool AwaitsAnyReply(AwaitedReply kind);
// Takes the awaited answer of `kind` if it is the one for `key`: true once.
bool TakeAwaitedReply(AwaitedReply kind, int key);
// Whatever of `kind` is awaited is no longer (its page closed, another
// group chosen).
void ForgetAwaitedReply(AwaitedReply kind);
// A new controller: nothing asked of the one before is awaited.
void ForgetAwaitedReplies();

inline int StepReplyKey(int mode, int step) { return mode * 256 + step; }
inline int CodeReplyKey(int group, int row) { return group * 256 + row; }
