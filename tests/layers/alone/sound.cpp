// The sound library links over the layers below with only its page objects,
// which the program itself defines in app/globals.cpp.
#include "sound/cheer_boo_dialog.h"
#include "sound/sound_page.h"

Dialog3 g_Dialog3;
Dialog10 g_Dialog10;

int main() { return 0; }
