// The guarded write-back of a record the controller sent: under the frame
// lock, only while ready() says the buffer holds the record this editor
// shows, the handler's bytes are set, the record sealed and sent;
// the transmit purge follows once the lock is let go.
#pragma once
#include <mutex>

#include "link/com_link.h"
#include "link/frame_buffers.h"
#include "protocol/frames.h"

template <class Ready, class Fill>
bool WriteRecordIfReady(BYTE* record, int size, void (*seal)(BYTE*), Ready&& ready, Fill&& fill) {
    {
        std::lock_guard lock(FrameLock());
        if (!ready()) return false;
        fill();
        seal(record);
        g_ComLink.Send(record, size);
    }
    PurgeTransmit();
    return true;
}
