// Company page (dialog 207, tab "关  于"): the maker's name, the application
// icon and a link static that opens the maker's web page.
#pragma once
#include "platform/dialog_template.h"

// The maker's name lines and web address are settings of the product's build.
#include "res/build_settings.h"

namespace res {
extern const platform::DialogTemplate kCompanyPageTemplate;  // dialog 207

namespace company_page {
inline constexpr int kDialogId = 207;
inline constexpr int kAppIcon = 172;
inline constexpr int kWebLink = 1902;  // its text is the address opened
inline constexpr const char* kWebAddress = VANTOR_COMPANY_WEB_ADDRESS;
}  // namespace company_page
}  // namespace res
