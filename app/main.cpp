/*
 * Hands argc, argv and theApp to the platform run loop and returns its exit status.
 */
#include "app/vantor_dlg.h"
#include "platform/dialog.h"

int main(int argc, char** argv) { return platform::RunApplication(argc, argv, theApp); }
