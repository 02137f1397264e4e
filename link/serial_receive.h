// The serial receive worker: the receive pass over the serial port, and the
// transfer watchdogs both workers run between frames.
#pragma once
#include "link/link_events.h"
#include "link/receive_pass.h"

// What a transfer that failed says: the watchdogs' give-up and the jobs' own
// failures.
inline constexpr const char* kSaveFailedText = "保存配置失败！";
inline constexpr const char* kLoadFailedText = "加载配置失败！";
// The same of a moving-head programme job.
inline constexpr const char* kProgrammeSaveFailedText = "效果灯程序保存失败！";
inline constexpr const char* kProgrammeLoadFailedText = "效果灯程序加载失败！";

// The procedure of g_SerialReceiveThread.
void SerialReceiveThreadProc(LinkEvents& events);

// The transfer watchdogs, run by the receive pass between frames:
// re-sends of an unanswered request and the give-up of a stalled job. A
// speed the job's end asks for is set through line.
void WatchTransfers(LinkTransport& line, LinkEvents& events);
