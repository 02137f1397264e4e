// Company page (tab 6): the maker's name and web link.
#pragma once
#include <optional>

#include "platform/dialog.h"

class CQelto : public platform::Dialog {
public:
    CQelto();

    bool OnInitDialog() override;
    std::optional<platform::Color> OnCtlColor(int id) override;
    void OnMouseMove(unsigned flags, platform::Point pt) override;
    void OnLButtonDown(unsigned flags, platform::Point pt) override;

private:
    bool InLink(platform::Point pt) const;

    platform::Rect m_LinkRect;  // the link static, in the page's client coordinates
    platform::FontStyle m_LinkFont;
};

extern CQelto g_QeltoDialog;
