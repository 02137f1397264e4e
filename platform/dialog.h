// Dialogs built from templates, with controls reached by id and control
// notifications bound to handlers.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dialog_template.h"
#include "platform/types.h"

namespace platform {

class Dialog;

// A font as a page asks for one:
// character height in pixels, weight 400 normal or 700 bold. An empty face
// keeps the template font's face; swiss asks for a sans-serif family when
// the face is missing.
struct FontStyle {
    int pixelHeight = 0;
    int weight = 400;
    bool italic = false;
    bool underline = false;
    bool swiss = false;
    std::string face;
};

// Key codes and mouse flags of Msg; the pages compare against these values.
enum : int { VK_RETURN = 0x0D, VK_ESCAPE = 0x1B };
enum : unsigned { MK_LBUTTON = 0x1, MK_RBUTTON = 0x2, MK_SHIFT = 0x4, MK_CONTROL = 0x8 };

// What a dialog sees before the control under it does (PreTranslateMessage).
struct Msg {
    enum Type { KeyDown, KeyUp, LButtonDown, LButtonUp, LButtonDblClk, MouseMove };
    Type type = KeyDown;
    int key = 0;          // key messages: virtual-key code
    int targetId = 0;     // id of the control the message is for; 0 for the dialog itself
    Point pt;             // mouse messages: client coordinates of the target's dialog
    unsigned flags = 0;   // mouse messages: MK_ flags held
};

// A control of an open dialog, reached by id. When the dialog is not open
// (a closed modal dialog) the handle is empty and every operation does
// nothing and returns 0, -1 or an empty text. Usable from any thread.
class Control {
public:
    Control() = default;
    bool IsValid() const;  // the control exists now
    int Id() const { return id_; }
    Kind GetKind() const;

    void Enable(bool enable = true);
    bool IsEnabled() const;
    void Show(bool show = true);
    bool IsVisible() const;  // its own visibility flag
    void SetText(std::string_view text);
    std::string GetText() const;
    // Single-line edits: at most max characters can be typed (LimitText).
    void LimitText(int max);
    // Multi-line edits: adds text at the end and scrolls to it, without
    // rewriting what the box holds.
    void AppendText(std::string_view text);
    void SetFont(int points, bool bold = false, bool underline = false);
    void SetFont(const FontStyle& font);
    FontStyle GetFont() const;  // what the control shows now
    void SetFocus();

    // Buttons (check boxes, radio buttons): 1 checked, 0 cleared.
    void SetCheck(int state);
    int GetCheck() const;

    // Combo boxes. Insertion at an index; -1 appends.
    void ResetContent();
    int InsertString(int index, std::string_view text);
    int AddString(std::string_view text);
    int GetCount() const;
    int GetCurSel() const;          // -1 when nothing is selected
    void SetCurSel(int index);      // -1 clears the selection
    std::string GetLBText(int index) const;

    // Sliders and the progress bar.
    void SetRange(int min, int max);
    int GetRangeMin() const;
    int GetRangeMax() const;
    void SetPos(int pos);
    int GetPos() const;
    void SetTicFreq(int freq);      // sliders only

    // Tab control.
    void InsertItem(int index, std::string_view caption);
    int GetItemCount() const;
    std::string GetItemText(int index) const;
    // GetCurSel / SetCurSel serve the tab control too.

    // Pictures and icon buttons: image resource number; a GIF animates.
    void SetImage(int imageResource);
    int GetImage() const;
    bool IsAnimating() const;

    // Hand cursor over the control (link statics).
    void SetHandCursor();
    // Icon buttons: the background shown while the pointer is over them.
    void SetHoverColor(int red, int green, int blue);
    // The hover background set, as 0xRRGGBB; -1 when none was set.
    int GetHoverColor() const;
    // Icon buttons: what assistive technology reads for a button that shows
    // only a picture (the action it performs).
    void SetAccessibleName(std::string_view name);

    // Geometry in pixels: window rectangle on the screen, client rectangle,
    // and a move given in the parent dialog's client coordinates.
    Rect GetWindowRect() const;
    Rect GetClientRect() const;
    void MoveWindow(const Rect& rect, bool repaint = true);

private:
    friend class Dialog;
    Control(Dialog* dialog, int id) : dialog_(dialog), id_(id) {}
    Dialog* dialog_ = nullptr;
    int id_ = kNoId;
};

// Base of every dialog and page. The object exists for the whole run (often
// as a global built before the application); its window and controls exist
// only between Create or DoModal and the window's end, and each opening
// builds them anew from the template.
class Dialog {
public:
    explicit Dialog(const DialogTemplate& tpl);
    virtual ~Dialog();
    Dialog(const Dialog&) = delete;
    Dialog& operator=(const Dialog&) = delete;

    const DialogTemplate& Template() const { return *tpl_; }

    // Modeless page inside control hostId (a tab control) of parent, or a
    // plain child when hostId is 0. Runs OnInitDialog before returning.
    bool Create(Dialog& parent, int hostId = 0);
    // Runs the dialog modally: builds it, runs OnInitDialog, then a nested
    // event loop until EndDialog. Returns the EndDialog result.
    int DoModal();
    void EndDialog(int result);
    // Destroys a modeless page's window.
    void DestroyWindow();
    bool IsOpen() const;

    Control Item(int id);  // the control with this id; an id the template lacks is a programming error
    bool HasItem(int id) const;  // in the template (open or not)

    // The dialog window itself.
    void SetWindowText(std::string_view text);
    std::string GetWindowText() const;
    void SetIcon(int iconResource);
    void ShowWindow(bool show);
    bool IsWindowVisible() const;
    // The whole window greyed and deaf, or back as it was: each control
    // keeps its own enabled state, and the focus returns where it was.
    void EnableWindow(bool enable);
    bool IsWindowEnabled() const;
    Rect GetWindowRect() const;   // screen coordinates
    Rect GetClientRect() const;
    void MoveWindow(const Rect& rect, bool repaint = true);  // in the parent's client coordinates (screen for top level)
    Rect ScreenToClient(const Rect& screen) const;
    // Dialog units to pixels with this template's font.
    Rect MapDialogRect(const Rect& units) const;
    // Ids of the child controls in window-list order (template order); the
    // labels without an id appear as kNoId so that positions still pair up.
    std::vector<int> ChildOrder() const;
    // Window rectangle of the n-th child in window-list order, and a move of
    // it (client coordinates); serve relayouts that treat every child alike.
    Rect ChildWindowRect(int index) const;
    void MoveChild(int index, const Rect& clientRect, bool repaint = true);

    // Window timers: OnTimer(id) runs on the GUI thread every ms milliseconds
    // (on the virtual clock while one is installed).
    void SetTimer(int id, unsigned ms);
    void KillTimer(int id);

    // An entry of the dialog's context menu (a right click on the window).
    void AddMenuItem(int command, std::string_view text);

    // Overridables: the defaults end the dialog or do nothing.
    virtual bool OnInitDialog() { return true; }
    virtual void OnOK() { EndDialog(IDOK_RESULT); }          // Enter
    virtual void OnCancel() { EndDialog(IDCANCEL_RESULT); }  // Esc; no OnClose
    virtual void OnClose() { OnCancel(); }                   // the close box
    virtual void OnSize(int /*cx*/, int /*cy*/) {}
    virtual void OnTimer(int /*id*/) {}
    virtual void OnMenuCommand(int /*command*/) {}
    // Before the default handling of a key or mouse message aimed at this
    // dialog or one of its controls; return true to swallow it. Pages see
    // their messages first, then the dialog that holds them.
    virtual bool PreTranslateMessage(const Msg& /*msg*/) { return false; }
    // Text colour of a static; nothing for the default.
    virtual std::optional<Color> OnCtlColor(int /*id*/) { return std::nullopt; }
    // Mouse over and button down on the dialog's own surface (or a static
    // with style::kNotify), client coordinates.
    virtual void OnMouseMove(unsigned /*flags*/, Point /*pt*/) {}
    virtual void OnLButtonDown(unsigned /*flags*/, Point /*pt*/) {}

    static constexpr int IDOK_RESULT = 1;
    static constexpr int IDCANCEL_RESULT = 2;

    // Notification handlers. A handler runs on the GUI thread for a user's
    // action only: a value set by the program raises no notification, except
    // custom-draw, which follows every repaint of the slider.
    using Handler = std::function<void()>;
    void OnClicked(int id, Handler h);          // buttons: clicked
    void OnSelChange(int id, Handler h);        // combo boxes (activation), tab control
    void OnReleasedCapture(int id, Handler h);  // sliders: released after a drag or a track click
    void OnCustomDraw(int id, Handler h);       // sliders: every repaint
    void OnEditChange(int id, Handler h);       // edits: text changed by the user

    struct Impl;
    Impl* impl() const { return impl_.get(); }

private:
    const DialogTemplate* tpl_;
    std::unique_ptr<Impl> impl_;
};

// The application: runs InitInstance inside the GUI, returns the exit code.
class App {
public:
    virtual ~App() = default;
    virtual bool InitInstance() = 0;
    // After InitInstance, on the GUI thread, before the GUI shuts down and
    // before any static object is destroyed: the place to stop and join
    // every worker and close the port and sockets. Calls the workers hand
    // over to the GUI thread meanwhile still run (WorkerThread::Stop serves
    // them while it waits), so a worker blocked in one can reach its end.
    virtual void ExitInstance() {}
};
int RunApplication(int argc, char** argv, App& app);

// Tests: the GUI without running an application (offscreen platform). The
// offscreen screen is 1920 x 1200 unless QT_QPA_PLATFORM names its own
// options.
void InitGuiForTests(int argc, char** argv);
// Runs pending GUI events (timers, queued control calls) once.
void ProcessEvents();

}  // namespace platform
