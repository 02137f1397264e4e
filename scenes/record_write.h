// The guarded write-back of a record the controller sent: under the frame
// lock, only while ready() says the buffer holds the record this editor
// shows, the handler's bytes are set, the sum made and the record sent;
// the transmit purge follows once the lock is let go.
#pragma once
#include <mutex>

#include "link/com_link.h"
#include "protocol/commands.h"
#include "protocol/frames.h"
#include "protocol/string_control.h"

template <class Ready, class Fill>
bool WriteRecordIfReady(BYTE* record, int size, BYTE command, Ready&& ready, Fill&& fill) {
    {
        std::lock_guard lock(FrameLock());
        if (!ready()) return false;
        record[0] = FRAME_START_TOOL;
        record[2] = command;
        fill();
        g_StringControl.Checksum(record, size - 1);
        g_ComLink.Send(record, size);
    }
    PurgeTransmit();
    return true;
}
