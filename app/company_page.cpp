#include "app/company_page.h"

#include "platform/message_box.h"
#include "display/pages.h"
#include "res/dialogs/company_page.h"

namespace ids = res::company_page;

CQelto::CQelto() : Dialog(res::kCompanyPageTemplate) { RegisterPage(ids::kDialogId, this); }

bool CQelto::OnInitDialog() {
    m_LinkFont = platform::FontStyle{.pixelHeight = 16, .weight = 700, .italic = true, .underline = true,
                                    .swiss = true, .face = "Arial"};
    Item(ids::kWebLink).SetFont(m_LinkFont);
    m_LinkRect = ScreenToClient(Item(ids::kWebLink).GetWindowRect());
    return true;
}

std::optional<platform::Color> CQelto::OnCtlColor(int id) {
    if (id == ids::kWebLink) return platform::Color{0, 0, 255};
    return std::nullopt;
}

// Strictly inside: a point on the rectangle's edge is not on the link.
bool CQelto::InLink(platform::Point pt) const {
    return m_LinkRect.left < pt.x && pt.x < m_LinkRect.right && m_LinkRect.top < pt.y && pt.y < m_LinkRect.bottom;
}

void CQelto::OnMouseMove(unsigned flags, platform::Point pt) {
    if (InLink(pt)) Item(ids::kWebLink).SetHandCursor();
    Dialog::OnMouseMove(flags, pt);
}

void CQelto::OnLButtonDown(unsigned flags, platform::Point pt) {
    // Only a plain left click: no other button or key held. The shell's
    // failure to open the page is not reported.
    if (InLink(pt) && flags == platform::MK_LBUTTON) platform::OpenUrl(ids::kWebAddress);
    Dialog::OnLButtonDown(flags, pt);
}
