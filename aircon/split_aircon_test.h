// Split air-conditioner test with its traffic log (modal).
#pragma once
#include <atomic>
#include <mutex>
#include <string>

#include "platform/dialog.h"
#include "platform/types.h"
#include "protocol/aircon_frames.h"

// The test's log: one string of 136-character lines of hexadecimal text,
// appended by the parser on the receive worker and emptied and shown by the
// window on the GUI thread. The view follows it by appends, a line of the
// view for each 136 characters, so that a long log costs only its new lines;
// it is rewritten whole only after it was blanked.
class AirtestLog {
public:
    // Appends the first shape.length bytes of frame in the log layout.
    void AppendFrame(const platform::Byte* frame, const acframe::DumpShape& shape);
    // Empties the log and the view's record of it (the view is emptied too).
    void Clear();
    // The view was blanked: the next logged byte shows the whole log again.
    void ViewBlanked();

    // What the view must do to show the log: nothing, append `text`, or
    // replace its text with `text`; *from is the offset of text in the log.
    enum class ViewChange { None, Append, Replace };
    ViewChange TakeViewChange(std::string* text, std::size_t* from);

    std::string Text() const;

private:
    void AppendByte(platform::Byte value, bool endMarker, int blanks);

    mutable std::mutex mu_;
    std::string text_;
    std::size_t shown_ = 0;     // length of the view's text
    bool viewIsPrefix_ = true;  // the view holds the start of what it must show
    bool holdBlank_ = false;    // blanked: nothing shows before the next byte
};

extern AirtestLog g_AirtestLogText;
// Number of the next log line; 0 when the page opens the window.
extern std::atomic<int> g_AirtestLineCount;
// 1 no test running, 0 test running.
extern std::atomic<int> g_AirtestIdle;

class CAirtestDialog : public platform::Dialog {
public:
    CAirtestDialog();

    bool OnInitDialog() override;
    void OnOK() override;      // Enter and 退出
    void OnCancel() override;  // Esc
    void OnClose() override;
    void OnTimer(int id) override;

    void OnBnClickedTest();
    void OnBnClickedExitTest();
    void OnBnClickedSave();
    void OnBnClickedClear();

    // Parser side: the detected line speed, shown while the window is open.
    void ShowLineSpeed(const std::string& text);

private:
    void StartTest();
    void PauseTest();
    void StopRunningTest();
    void SyncLogView();
    void SaveLog();
};

extern CAirtestDialog g_AirtestDialog;
