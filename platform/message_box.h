// Message boxes and the other small shell services the pages use.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// Button sets and answers; the pages pass and compare these numbers.
enum : unsigned {
    MB_OK = 0x0,
    MB_OKCANCEL = 0x1,
    MB_YESNO = 0x4,
    MB_ICONWARNING = 0x30,
    MB_ICONINFORMATION = 0x40,
};
enum : int { IDOK = 1, IDCANCEL = 2, IDYES = 6, IDNO = 7 };

// Shows a modal message box and returns the answer. An empty title shows the
// application's title. Safe from any thread (it runs on the GUI thread and
// the caller waits).
int MessageBox(std::string_view text, std::string_view title = {}, unsigned type = MB_OK);

// A box that a stream of replies raises: as MessageBox, but once per burst.
// While a box of this text is open, and until kReplyBurstQuietMs have passed
// without another call for it, the same text shows nothing (IDOK returned),
// so replies that queued behind the box do not raise it again.
inline constexpr unsigned kReplyBurstQuietMs = 500;
int ReplyMessageBox(std::string_view text, std::string_view title = {});

// Application title used by message boxes without a title.
void SetApplicationTitle(std::string_view title);

struct MessageBoxRecord {
    std::string text;
    std::string title;
    unsigned type = MB_OK;
};
// Tests: while set, every message box goes to the handler instead of the
// screen, on the GUI thread as a shown box would (a box from another thread
// waits there for the GUI thread); its return value is the answer.
void SetMessageBoxHandler(std::function<int(const MessageBoxRecord&)> handler);

// File dialogs. filter lists name|pattern pairs and ends with "||", e.g.
// "配置文件(*.qlt)|*.qlt||". Returns the chosen path, or nothing on cancel.
struct FileDialogRequest {
    bool open = true;
    std::string defaultExt;
    std::string defaultName;
    std::string filter;
};
std::optional<std::string> FileDialog(const FileDialogRequest& request);
void SetFileDialogHandler(std::function<std::optional<std::string>(const FileDialogRequest&)> handler);

// Opens a web address in the desktop's browser.
void OpenUrl(std::string_view url);
void SetOpenUrlHandler(std::function<void(std::string_view)> handler);

// A control id a dialog's template lacks, a second Create of a worker and
// similar misuse. By default printed on standard error; tests install a
// handler that fails the test.
void ReportProgrammingError(std::string_view what);
void SetProgrammingErrorHandler(std::function<void(std::string_view)> handler);

}  // namespace platform
