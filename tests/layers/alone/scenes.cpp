// The scenes library links over the layers below with only its page objects,
// which the program itself defines in app/globals.cpp.
#include "scenes/dimming_dialog.h"
#include "scenes/scene_editor.h"
#include "scenes/scene_page.h"

Dialog1 g_Dialog1;
Dialog5 g_Dialog5;
Dialog6 g_Dialog6;

int main() { return 0; }
