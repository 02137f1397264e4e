// Every long-lived object of the program, built in this order before the
// application runs and destroyed in reverse order after it.
#include "aircon/aircon_page.h"
#include "aircon/instructions_viewer.h"
#include "aircon/split_aircon_test.h"
#include "app/company_page.h"
#include "app/device_info_page.h"
#include "app/settings_page.h"
#include "app/vantor_dlg.h"
#include "central/amplifier_codes_dialog.h"
#include "central/central_page.h"
#include "movinghead/moving_head_scene_dialog.h"
#include "movinghead/moving_head_sound_dialog.h"
#include "scenes/dimming_dialog.h"
#include "scenes/scene_editor.h"
#include "scenes/scene_page.h"
#include "sound/cheer_boo_dialog.h"
#include "sound/sound_page.h"

CVantorDlg g_MainDlg;
CVantorApp theApp;

Dialog1 g_Dialog1;
Dialog2 g_Dialog2;
Dialog3 g_Dialog3;
Dialog4 g_Dialog4;
Dialog6 g_Dialog6;
Dialog5 g_Dialog5;
Dialog7 g_Dialog7;
Dialog8 g_Dialog8;
Dialog9 g_Dialog9;
Dialog10 g_Dialog10;
CStaticSetDialog g_StaticSetDialog;
CQelto g_QeltoDialog;
CAirtestDialog g_AirtestDialog;
CInstructDialog g_InstructDialog;
Dialog11 g_Dialog11;
