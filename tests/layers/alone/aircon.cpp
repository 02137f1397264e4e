// The aircon library links over the layers below with only its page objects,
// which the program itself defines in app/globals.cpp.
#include "aircon/aircon_page.h"
#include "aircon/instructions_viewer.h"
#include "aircon/split_aircon_test.h"

Dialog2 g_Dialog2;
CAirtestDialog g_AirtestDialog;
CInstructDialog g_InstructDialog;

int main() { return 0; }
