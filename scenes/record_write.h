// The guarded write-back of a record the controller sent: under the frame
// lock, only while ready() says the buffer holds the record this editor
// shows, the handler's bytes are set and the record sealed; the copy is sent
// and the transmit purged once the lock is let go.
#pragma once
#include "link/com_link.h"
#include "link/frame_buffers.h"
#include "protocol/frames.h"

template <class Ready, class Fill>
bool WriteRecordIfReady(BYTE* record, int size, void (*seal)(BYTE*), Ready&& ready, Fill&& fill) {
    return SendSharedIf(record, size, [&] {
        if (!ready()) return false;
        fill();
        seal(record);
        return true;
    }).has_value();
}
