// Dimming dialog: upper and lower limits of the twelve lamps (modal).
#pragma once
#include <array>
#include <atomic>
#include <utility>
#include <vector>

#include "display/record_watchdog.h"
#include "link/frame_buffers.h"
#include "platform/dialog.h"
#include "scenes/edit_hold.h"
#include "protocol/frames.h"

// One side of the lamps' limits: record 25 holds the modes and the lower
// limits, record 26 the upper limits; each has its sliders and value lists,
// and the slider position an order-check failure resets it to.
struct DimmingSide {
    const int* sliders;
    const int* lists;
    BYTE* record;
    BYTE number;
    int resetPosition;
};

class Dialog5 : public platform::Dialog {
public:
    Dialog5();

    bool OnInitDialog() override;
    bool PreTranslateMessage(const platform::Msg& msg) override;
    void OnClose() override;
    // The read watchdog: records still missing are reported and their
    // controls blanked.
    void OnTimer(int id) override;

    // Handler families; lamp 0..11.
    void OnNMReleasedcaptureLowerSlider(int lamp);
    void OnNMReleasedcaptureUpperSlider(int lamp);
    void OnNMCustomdrawSlider(const DimmingSide& side, int lamp);
    void OnCbnSelchangeLampMode(int lamp);
    void OnCbnSelchangeUpperValue(int lamp);
    void OnCbnSelchangeLowerValue(int lamp);

    // The parser, on the GUI thread together with
    // the display of the record: record 25 or 26 is now shown and held in
    // its buffer. Once both are, the controls are let go for this opening.
    void LowerRecordShown();
    void UpperRecordShown();

private:
    void HoldEdits();
    void ReleaseIfBothShown();
    // Under the frame lock: both buffers hold the controller's records.
    bool RecordsReadyLocked() const;
    bool LineFree();
    // False when the lamp's lower limit lies above its upper one; the
    // slider of `side` then goes back to its reset position.
    bool OrderCheck(const DimmingSide& side, int lamp);
    int LimitShown(const DimmingSide& side, int lamp);
    // The mode byte of a lamp's list, -1 with nothing selected.
    int ModeByte(int lamp);
    void OnSliderReleased(const DimmingSide& side, int lamp);
    void OnValueList(const DimmingSide& side, int lamp);
    using Changes = std::vector<std::pair<int, int>>;
    // A limit the slider shows, and the position at which the slider shows
    // the record's byte as it is: -1 for a lamp the user changed, whose
    // limit is written whatever the record holds.
    struct Limit {
        int offset;
        int value;
        int keptAt;
    };
    void AddModes(Changes& changes);
    // Every lamp's limit; only the changed lamp's is written for certain.
    std::vector<Limit> Limits(const DimmingSide& side, int changedLamp);
    // The side's record with its number at byte 4 and the changes, on the
    // bytes the controller last sent; a limit whose slider still shows the
    // record's byte leaves that byte as it is.
    void WriteRecord(const DimmingSide& side, const Changes& changes, const std::vector<Limit>& limits = {});

    std::atomic<bool> m_LowerShown{false};
    std::atomic<bool> m_UpperShown{false};
    EditHold m_Hold;  // GUI thread only
    // Lamps whose mode the user chose in this opening (GUI thread only): the
    // others' mode bytes go back as the controller sent them.
    std::array<bool, 12> m_ModeChosen{};
    RecordWatchdog m_Watchdog;
};

// The controller's last record 25, kept apart from g_SceneRecord, which
// every other scene answer passes through.
extern BYTE g_DimmingLowerRecord[kRecord64Size];

extern Dialog5 g_Dialog5;
