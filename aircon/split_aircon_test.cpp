#include "aircon/split_aircon_test.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>
#include <algorithm>

#include "display/light_function.h"
#include "display/pages.h"
#include "link/com_link.h"
#include "link/frame_buffers.h"
#include "link/link_state.h"
#include "platform/message_box.h"
#include "protocol/frames.h"
#include "res/build_settings.h"
#include "res/dialogs/split_aircon_test_dialog.h"

AirtestLog g_AirtestLogText;
std::atomic<int> g_AirtestLineCount{0};
std::atomic<int> g_AirtestIdle{1};

namespace {
namespace ids = res::split_aircon_test_dialog;
using platform::Byte;

constexpr std::size_t kLineWidth = 136;
// A full log holds lines 0000 to 9997: the next line empties it and starts
// it anew as line 0000.
constexpr int kLinesKept = 9998;
constexpr int kViewTimer = 1;
// The view follows the log at this pace instead of after every byte.
constexpr unsigned kViewPeriodMs = 40;
constexpr int kWindowIcon = 172;
constexpr const char* kCloseQuestion = "确定要退出分体空调测试吗?";
constexpr const char* kTestCaption = "测试";
constexpr const char* kPauseCaption = "暂停";
constexpr Byte kTestKey[4] = {VANTOR_AIRTEST_KEY};

void SendTestCommand(Byte command) {
    SendShared(g_AcFrame, kAcFrameSize, [command] { acframe::FillSplitTest(g_AcFrame, command, kTestKey); });
}

const char kHex[] = "0123456789ABCDEF";
}  // namespace

// ---- The log.

void AirtestLog::AppendByte(Byte value, bool endMarker, int blanks) {
    holdBlank_ = false;
    const char digits[2] = {kHex[value >> 4], kHex[value & 0x0F]};
    if (text_.size() % kLineWidth == 0) {
        if (g_AirtestLineCount >= kLinesKept) {
            text_.clear();
            g_AirtestLineCount = 0;
            // The view shows the old log; the new one does not extend it.
            if (shown_ > 0) viewIsPrefix_ = false;
        }
        char number[16];
        std::snprintf(number, sizeof number, "%04d    ", g_AirtestLineCount.load());
        text_ += "EE";
        text_ += number;
        text_ += ' ';
        text_.append(digits, 2);
        text_ += "  ";
        ++g_AirtestLineCount;
        return;
    }
    text_.append(digits, 2);
    if (endMarker)
        text_.append(1 + static_cast<std::size_t>(blanks), ' ');
    else
        text_ += "  ";
}

void AirtestLog::AppendFrame(const Byte* frame, const acframe::DumpShape& shape) {
    std::lock_guard lock(mu_);
    for (int i = 0; i < shape.length; ++i) AppendByte(frame[i], i == shape.length - 1, shape.blanksAfter);
}

void AirtestLog::Clear() {
    std::lock_guard lock(mu_);
    text_.clear();
    shown_ = 0;
    viewIsPrefix_ = true;
    holdBlank_ = false;
}

void AirtestLog::ViewBlanked() {
    std::lock_guard lock(mu_);
    shown_ = 0;
    viewIsPrefix_ = true;
    holdBlank_ = true;
}

AirtestLog::ViewChange AirtestLog::TakeViewChange(std::string* text, std::size_t* from) {
    std::lock_guard lock(mu_);
    if (holdBlank_) return ViewChange::None;
    const std::string& target = text_;
    ViewChange change;
    if (viewIsPrefix_ && shown_ <= target.size()) {
        if (shown_ == target.size()) return ViewChange::None;
        text->assign(target, shown_, std::string::npos);
        *from = shown_;
        change = ViewChange::Append;
    } else {
        *text = target;
        *from = 0;
        change = ViewChange::Replace;
    }
    shown_ = target.size();
    viewIsPrefix_ = true;
    return change;
}

std::string AirtestLog::Text() const {
    std::lock_guard lock(mu_);
    return text_;
}

// ---- The window.

CAirtestDialog::CAirtestDialog() : Dialog(res::kSplitAirconTestDialogTemplate) {
    RegisterPage(ids::kDialogId, this);
    // The log starts empty; it may be built after this object.
    g_AirtestIdle = 1;
    OnClicked(ids::kTestButton, [this] { OnBnClickedTest(); });
    OnClicked(ids::kExitTestButton, [this] { OnBnClickedExitTest(); });
    OnClicked(ids::kSaveButton, [this] { OnBnClickedSave(); });
    OnClicked(ids::kClearButton, [this] { OnBnClickedClear(); });
    OnClicked(ids::kCloseButton, [this] { OnOK(); });
}

bool CAirtestDialog::OnInitDialog() {
    SetIcon(kWindowIcon);
    SetWindowText("分体空调测试");
    g_AirtestLogText.Clear();
    g_AirtestIdle = 1;
    SetTimer(kViewTimer, kViewPeriodMs);
    return true;
}

void CAirtestDialog::OnTimer(int id) {
    if (id == kViewTimer) SyncLogView();
}

namespace {
// The log's text with a view line end before each 136-character line but
// the first: one long paragraph would be laid out anew on every append.
std::string InViewLines(const std::string& text, std::size_t from) {
    std::string out;
    out.reserve(text.size() + text.size() / kLineWidth + 1);
    std::size_t at = from;
    for (std::size_t i = 0; i < text.size();) {
        if (at % kLineWidth == 0 && at != 0) out += '\n';
        const std::size_t run = std::min(text.size() - i, kLineWidth - at % kLineWidth);
        out.append(text, i, run);
        i += run;
        at += run;
    }
    return out;
}

// The log as the view shows it, without the view's line ends.
std::string WithoutViewLines(std::string text) {
    std::erase_if(text, [](char c) { return c == '\r' || c == '\n'; });
    return text;
}
}  // namespace

void CAirtestDialog::SyncLogView() {
    std::string text;
    std::size_t from = 0;
    switch (g_AirtestLogText.TakeViewChange(&text, &from)) {
    case AirtestLog::ViewChange::Append:
        Item(ids::kLogEdit).AppendText(InViewLines(text, from));
        break;
    case AirtestLog::ViewChange::Replace:
        Item(ids::kLogEdit).SetText(InViewLines(text, 0));
        Item(ids::kLogEdit).AppendText("");  // to the end
        break;
    case AirtestLog::ViewChange::None:
        break;
    }
}

void CAirtestDialog::ShowLineSpeed(const std::string& text) { Item(ids::kBaudRate).SetText(text); }

void CAirtestDialog::OnBnClickedTest() {
    if (g_AirtestIdle == 1)
        StartTest();
    else
        PauseTest();
}

void CAirtestDialog::StartTest() {
    if (!LineFreeForPage()) return;
    g_AirtestIdle = 0;
    // Blank until the next logged byte shows the whole log again.
    Item(ids::kLogEdit).SetText("");
    g_AirtestLogText.ViewBlanked();
    Item(ids::kCloseButton).Enable(false);
    Item(ids::kTestButton).SetText(kPauseCaption);
    SendTestCommand(acframe::kTestStart);
}

void CAirtestDialog::PauseTest() {
    g_AirtestIdle = 1;
    Item(ids::kCloseButton).Enable(true);
    Item(ids::kTestButton).SetText(kTestCaption);
    SendTestCommand(acframe::kTestStop);
}

void CAirtestDialog::OnBnClickedExitTest() { PauseTest(); }

void CAirtestDialog::OnBnClickedSave() {
    PauseTest();
    SaveLog();
}

void CAirtestDialog::OnBnClickedClear() {
    Item(ids::kLogEdit).SetText("");
    g_AirtestLogText.Clear();
}

// However the window ends, a running test is stopped first: the controller
// would otherwise keep forwarding the line's traffic into later jobs.
void CAirtestDialog::StopRunningTest() {
    if (g_AirtestIdle == 0) PauseTest();
}

void CAirtestDialog::OnOK() {
    StopRunningTest();
    EndDialog(IDOK_RESULT);
}

void CAirtestDialog::OnCancel() {
    StopRunningTest();
    EndDialog(IDCANCEL_RESULT);
}

void CAirtestDialog::OnClose() {
    SendTestCommand(acframe::kTestStop);
    if (platform::MessageBox(kCloseQuestion, "警告", platform::MB_YESNO) != platform::IDYES) return;
    g_AirtestIdle = 1;  // the stop has gone out
    EndDialog(IDCANCEL_RESULT);
}

namespace {
// The name starts with the model name; a code without one keeps what the
// last save started with.
std::string g_LastSaveName;

std::string DefaultSaveName() {
    g_LightFunction.ApplyModelCode(g_CommandFrame[3], &g_LastSaveName);
    char date[16] = {};
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    std::strftime(date, sizeof date, "%y-%m-%d", &local);
    return g_LastSaveName + "airtestconfig" + date + ".qlt";
}

// Written beside the chosen file and renamed when whole, so a failed save
// leaves the old file as it was. Returns the reason of a failure, or empty.
std::string WriteWhole(const std::string& path, const std::string& text) {
    const std::string temp = path + ".tmp";
    std::FILE* f = std::fopen(temp.c_str(), "wb");
    if (f == nullptr) return std::strerror(errno);
    const bool written = std::fwrite(text.data(), 1, text.size(), f) == text.size() && std::fflush(f) == 0;
    const int writeErr = errno;
    if (std::fclose(f) != 0 || !written) {
        const int err = written ? errno : writeErr;
        std::remove(temp.c_str());
        return std::strerror(err);
    }
    if (std::rename(temp.c_str(), path.c_str()) != 0) {
        const int err = errno;
        std::remove(temp.c_str());
        return std::strerror(err);
    }
    return {};
}
}  // namespace

void CAirtestDialog::SaveLog() {
    platform::FileDialogRequest request;
    request.open = false;
    request.defaultExt = "*.qlt";
    request.defaultName = DefaultSaveName();
    request.filter = "All Files (*.*)|*.*||";
    const std::optional<std::string> path = platform::FileDialog(request);
    if (!path) return;
    // What the box shows, with what has been logged up to now.
    SyncLogView();
    const std::string reason = WriteWhole(*path, WithoutViewLines(Item(ids::kLogEdit).GetText()));
    if (!reason.empty()) platform::MessageBox("无法保存文件 " + *path + "：" + reason, "警告", platform::MB_OK);
}
