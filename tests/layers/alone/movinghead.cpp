// The movinghead library links over the layers below with only its page objects,
// which the program itself defines in app/globals.cpp.
#include "movinghead/moving_head_scene_dialog.h"
#include "movinghead/moving_head_sound_dialog.h"

Dialog8 g_Dialog8;
Dialog9 g_Dialog9;

int main() { return 0; }
