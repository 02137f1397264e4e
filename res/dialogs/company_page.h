// Company page (dialog 207, tab "关  于"): the maker's name, the application
// icon and a link static that opens the maker's web page.
#pragma once
#include "platform/dialog_template.h"

// The maker's name lines and web address are settings of the product's build.
#ifndef VANTOR_COMPANY_NAME_LINE1
#define VANTOR_COMPANY_NAME_LINE1 "Vantor 灯光控制"
#endif
#ifndef VANTOR_COMPANY_NAME_LINE2
#define VANTOR_COMPANY_NAME_LINE2 "Vantor Lighting Control"
#endif
#ifndef VANTOR_COMPANY_WEB_ADDRESS
#define VANTOR_COMPANY_WEB_ADDRESS "http://www.example.com"
#endif

namespace res {
extern const platform::DialogTemplate kCompanyPageTemplate;  // dialog 207

namespace company_page {
inline constexpr int kDialogId = 207;
inline constexpr int kAppIcon = 172;
inline constexpr int kWebLink = 1902;  // its text is the address opened
inline constexpr const char* kWebAddress = VANTOR_COMPANY_WEB_ADDRESS;
}  // namespace company_page
}  // namespace res
