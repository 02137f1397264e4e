// What a block transfer needs of the application: the line's normal speed
// from the settings page, the speed the radios chose, and the main window's
// data exchange after a job. The main window implements it and installs
// itself when it is built, before any job can start.
#pragma once

class TransferHost {
public:
    virtual ~TransferHost() = default;
    // The settings page's baud row: 1 is 9600 baud, anything else 4800.
    virtual int NormalBaudIndex() const = 0;
    // The high-speed radio is selected.
    virtual bool HighSpeedChosen() const = 0;
    // The main window's members to its controls; called on the GUI thread.
    virtual void RefreshWindow() = 0;
};

void SetTransferHost(TransferHost* host);
TransferHost& TheTransferHost();
// RefreshWindow, handed to the GUI thread.
void RefreshHostWindow();
