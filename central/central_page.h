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
};

extern Dialog4 g_Dialog4;
