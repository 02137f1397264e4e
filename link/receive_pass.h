// The receive pass of the link, the same on the serial line and on UDP: it
// hands each reply to the parser, and between replies asks the controller
// again when a connect goes unanswered, says when nobody answers at all,
// calls the transfer job once a pass, watches page queries and sends the
// requests pages left pending. A transport only tells what has arrived, reads it and sets its
// speed; sends go through g_ComLink.
#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>

#include "link/link_events.h"
#include "platform/types.h"

class LinkTransport {
public:
    virtual ~LinkTransport() = default;
    // A closed line is idled on until a connect opens it.
    virtual bool IsOpen() = 0;
    // Bytes waiting to be read, or -1 once the line has failed under the
    // tool (an adapter pulled).
    virtual long Waiting() = 0;
    // Whether each read is one whole reply (a datagram): then the pass does
    // not wait for the line to go quiet first.
    virtual bool RepliesWhole() const = 0;
    // Reads what waits, at most max bytes; -1 when nothing is for the
    // parser.
    virtual int Read(platform::Byte* buffer, int max) = 0;
    // Lets a failed line go.
    virtual void Drop() = 0;
    // Whether the connect's identify has gone to a controller: from the open
    // on a port, from the first discovery answer on the network.
    virtual bool Addressed() = 0;
    // The line's speed; 0 where the transport has none.
    virtual int Speed() const = 0;
    virtual void SetSpeed(int rate) = 0;
};

// The worker procedure over one transport; returns when the worker ends.
// A connect's identify that 20 passes go by without a controller's frame is
// sent once more (at 4800 baud on a port); a port then tries each transfer
// speed and, with a long wait each, 9600 and 4800 again. When the last try
// goes unanswered (about two seconds after the repeat on the network) nobody
// answering is told once.
void RunReceivePass(LinkTransport& line, LinkEvents& events);

// The connect's parameter read (FA 08 D5 model) has gone out: while no
// parameter record comes, the pass asks it again like the identify and, when
// it never comes, tells the user to connect again. Any thread.
void WatchParameterRead(platform::Byte model);
// Whether this connection's reads were given up on (the parameter record
// never came, or nobody answered at all): waiting no longer helps.
bool ConnectReadsGivenUp();

inline constexpr const char* kParametersNotReadText = "未能读取控制器参数，请重新连接！";

// A page sent a query whose answer it waits for: the snapshot the page-query
// watch compares with, in the counters of the link in use. Taken before the
// request goes out, so that an answer that comes at once counts; a restart
// under way is waited out first, since the request waits for it too.
void MarkPageQuery();

// The page-query time-out: a code-group or step query that more than 20
// passes of its worker go by without a frame times out, once per query.
// frames and passes are the worker's counters, queryFrames and queryPasses
// the same two as the query's snapshot holds them.
// On the network, which has no passes of a quiet line to count, the query
// is asked again when its answer's window has gone by without a frame, and
// times out only when the window of that copy goes by without one too.
class QueryWatch {
public:
    void Pass(LinkEvents& events, int frames, int passes, int queryFrames, int queryPasses, bool timed);

private:
    bool tripped_ = false;
    int trippedLoop_ = 0;
    int trippedFrame_ = 0;
    unsigned arms_ = 0;          // the query snapshot this watch follows
    std::uint32_t askedAt_ = 0;  // the tick of its last ask
    int asked_ = 0;              // asks again so far
};

// The watch of the connect's parameter read, run once a pass. On the
// network (timed) it is asked again once its answer's window has gone by,
// not after a count of passes.
class ParameterReadWatch {
public:
    void Pass(LinkEvents& events, bool timed);

private:
    unsigned arms_ = 0;  // the watch's arming this pass follows
    bool watching_ = false;
    int passes_ = 0;     // since the last ask
    std::uint32_t askedAt_ = 0;  // the tick of the last ask
    int asked_ = 0;      // asks again so far
};

// How long a controller on the network may take to answer a request before
// it is asked again: one that answers within a second is asked once.
inline constexpr std::uint32_t kNetAnswerWindowMs = 2000;
