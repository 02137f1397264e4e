// Code display of the central-control page and the amplifier dialog.
#pragma once

class CCenterControl {
public:
    virtual ~CCenterControl() = default;
    void DisableCodeBoxes();
    void EnableCodeBoxes();
};

extern CCenterControl g_CenterControl;
