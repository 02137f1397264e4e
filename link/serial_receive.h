// The serial receive worker: detects a quiet line and hands each burst to
// the parser, and between frames sends pending requests, watches transfers,
// falls back to 4800 baud and times out page queries.
#pragma once
#include "link/link_events.h"

// What a transfer that failed says: the watchdogs' give-up and the jobs' own
// failures.
inline constexpr const char* kSaveFailedText = "保存配置失败！";
inline constexpr const char* kLoadFailedText = "加载配置失败！";

// The procedure of g_SerialReceiveThread.
void SerialReceiveThreadProc(LinkEvents& events);

// The transfer watchdogs, run by either receive worker between frames:
// re-sends of an unanswered request and the give-up of a stalled job.
void WatchTransfers(LinkEvents& events);

// The page-query time-out: a code-group or step query that more than 20
// passes of its worker go by without a frame times out, once per query.
// frames and passes are the worker's counters, queryFrames and queryPasses
// the same two as the query's snapshot holds them.
class QueryWatch {
public:
    void Pass(LinkEvents& events, int frames, int passes, int queryFrames, int queryPasses);

private:
    bool tripped_ = false;
    int trippedLoop_ = 0;
    int trippedFrame_ = 0;
};
