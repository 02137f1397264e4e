// Link events that nobody listens to; tests override the ones they watch.
#pragma once
#include "link/link_events.h"

namespace testsupport {

struct QuietLinkEvents : LinkEvents {
    void ReplyArrived(const platform::Byte*, int) override {}
    void JobPass() override {}
    void QueryTimedOut(platform::Byte) override {}
    void ControllerListed(int, const std::string&) override {}
    void PortLost() override {}
    void NoControllerAnswered() override {}
    void ParametersNotRead() override {}
};

}  // namespace testsupport
