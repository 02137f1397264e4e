// The serial receive worker: detects a quiet line and runs the reply parser
// once per burst, and between frames sends pending requests, watches
// transfers, falls back to 4800 baud and times out page queries.
#pragma once
#include <functional>

struct SerialReceiveHooks {
    std::function<void()> parse;              // CVantorDlg::ParseDeviceReply
    std::function<int()> baudIndex;           // CStaticSetDialog::m_BaudIndex
    std::function<void()> closeTransferFile;  // ends a file job's file
};

// The procedure of g_SerialReceiveThread.
void SerialReceiveThreadProc(const SerialReceiveHooks& hooks);
