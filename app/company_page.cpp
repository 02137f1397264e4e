#include "app/company_page.h"

#include "protocol/pages.h"
#include "res/dialogs/company_page.h"

CQelto::CQelto() : Dialog(res::kCompanyPageTemplate) { RegisterPage(res::company_page::kDialogId, this); }
