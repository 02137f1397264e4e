// The central library links over the layers below with only its page objects,
// which the program itself defines in app/globals.cpp.
#include "central/amplifier_codes_dialog.h"
#include "central/central_page.h"

Dialog4 g_Dialog4;
Dialog7 g_Dialog7;

int main() { return 0; }
