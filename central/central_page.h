// Central-control page (tab 3): code groups and their codes, and the
// central-control settings of the parameter record.
#pragma once
#include "platform/dialog.h"
#include "platform/types.h"

class Dialog4 : public platform::Dialog {
public:
    Dialog4();

    bool OnInitDialog() override;
    bool PreTranslateMessage(const platform::Msg& msg) override;

    // A row of code boxes the user can write and erase.
    struct CodeRow {
        int write;
        int erase;
        platform::Byte rowId;
        const int* boxes;
        int inUse;
    };
    // A settings radio: the parameter byte it sets and the value.
    struct SettingRadio {
        int id;
        int byte;
        platform::Byte value;
    };

    void OnBnClickedSettingRadio(const SettingRadio& radio);
    void ShowHeldIrFrequency();
    void OnNMReleasedcaptureIrFreqSlider();
    void OnNMCustomdrawIrFreqSlider();
    void OnCbnSelchangeIrFreq();
    void OnCbnSelchangeCodeGroup();
    void OnBnClickedLearn(platform::Byte mode);
    void OnBnClickedWriteCode(const CodeRow& row);
    void OnBnClickedEraseCode(const CodeRow& row);
    // Either list: cheer and boo are never both on.
    void OnCbnSelchangeCheerBoo(int changedList);
    void OnBnClickedMultiCodeSettings();
    void OnBnClickedCheerBooSettings();

    // What the parser shows here. Each goes over to the GUI thread in one
    // hand-over (none more when already there).
    // The parameter record's central-control bytes: code group, service
    // call, infrared frequency, uplink masks and pitch keys.
    void ShowParameters(const platform::Byte* record);
    // The cheer and boo labels, lists and settings button.
    void ShowCheerBooControls(bool show);
    // A central-control-only controller names its groups by number: "0" to
    // "209", the first selected.
    void ShowNumberedCodeGroups();
    // The named groups again, as the page starts, where the numbered ones
    // of a central-control-only controller are shown.
    void ShowNamedCodeGroups();
    // The selected row of the code-group list (-1: none).
    int SelectedCodeGroup();

private:
    void FillNamedCodeGroups();
};

extern Dialog4 g_Dialog4;
