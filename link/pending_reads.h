// Requests that wait for a quiet serial line. A page takes the pending slot for
// one of its codes; the serial receive worker sends the read registered for
// that code between frames. The features register their own reads, so the
// link knows only that a code stands for an 8-byte request.
#pragma once
#include <functional>
#include <utility>
#include <vector>

#include "link/frame_buffers.h"
#include "platform/types.h"

// Writes the named bytes of g_CommandFrame (the others keep what the buffer
// holds); runs under the frame lock, so it reads no control.
using PendingFill = std::function<void(platform::Byte* frame)>;
// Asked with the pending code before the frame lock is taken (it may read a
// control); returns the fill of the request to send.
using PendingRead = std::function<PendingFill(int pending)>;

// Registers the read of the codes first to last. Thread-safe; registering a
// range that starts at the same code again replaces it.
void RegisterPendingRead(int first, int last, PendingRead read);

// The registered reads in order of their codes, each with its range; the
// worker tests them in this order, one send each per pass at most.
struct PendingReadEntry {
    int first;
    int last;
    PendingRead read;
};
std::vector<PendingReadEntry> PendingReads();
// False when no read is registered at or below code, so the worker need
// not look (taken without the registry's lock: idle codes are below every
// read's).
bool MayHavePendingRead(int code);

// A registration at static initialisation, before any worker runs: placed
// in the file that sets the codes, so it is linked wherever they are used.
struct PendingReadRegistrar {
    PendingReadRegistrar(int first, int last, PendingRead read) { RegisterPendingRead(first, last, std::move(read)); }
};
