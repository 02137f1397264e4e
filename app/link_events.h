// The application's side of the link's events: the parser, the pages and
// the window, as the receive workers reach them.
#pragma once
#include "link/link_events.h"

class AppLinkEvents : public LinkEvents {
public:
    void ReplyArrived(const platform::Byte* bytes, int n) override;
    void JobPass() override;
    void QueryTimedOut(platform::Byte command) override;
    void ControllerListed(int row, const std::string& ip) override;
    void ListedControllerIdentified(int row, platform::Byte model) override;
    void PortLost() override;
    void NoControllerAnswered() override;
    void ParametersNotRead() override;
};

extern AppLinkEvents g_AppLinkEvents;
