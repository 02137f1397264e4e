// What the link's workers tell the layers above them. The application
// implements it; the workers reach the parser, the pages and the window
// through nothing else.
#pragma once
#include <string>

#include "platform/types.h"

class LinkEvents {
public:
    virtual ~LinkEvents() = default;
    // One reply's bytes: what the port held, or one datagram. The parser
    // takes them as its own.
    virtual void ReplyArrived(const platform::Byte* bytes, int n) = 0;
    // Once a pass of the receive worker, between replies: the running
    // transfer job watches its requests (and asks again, gives up or sends
    // through the link as it needs).
    virtual void JobPass() = 0;
    // A page query went unanswered; command is its request's command byte.
    virtual void QueryTimedOut(platform::Byte command) = 0;
    // A controller answered the discovery probe and is listed at row.
    virtual void ControllerListed(int row, const std::string& ip) = 0;
    // Another listed controller than the one addressed answered its network
    // identify with its model: that names its row and nothing else. The
    // parser never sees the answer, and no counter of the link counts it.
    virtual void ListedControllerIdentified(int row, platform::Byte model) {
        (void)row;
        (void)model;
    }
    // The serial port failed (an adapter pulled); it is closed already.
    virtual void PortLost() = 0;
    // Nothing answered the identify on a freshly opened port, at either
    // speed; the port is still open.
    virtual void NoControllerAnswered() = 0;
    // The connect's parameter read went unanswered, asked again as well.
    virtual void ParametersNotRead() = 0;
};
