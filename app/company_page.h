// Company page (tab 6): the maker's name and web link.
#pragma once
#include "platform/dialog.h"

class CQelto : public platform::Dialog {
public:
    CQelto();
};

extern CQelto g_QeltoDialog;
