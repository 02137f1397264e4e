// What a person does with the mouse and keyboard, for tests. Each action goes
// through the real widget so the same notifications fire as for a person.
// Call on the GUI thread.
#pragma once
#include <functional>
#include <string>

#include "platform/dialog.h"

class QAccessibleInterface;  // Qt's: for tests that act as assistive technology

namespace platform::testing {

void Click(Dialog& dlg, int id);                 // mouse click on a button (also radio, check)
void ChooseItem(Dialog& dlg, int id, int index); // choose a combo box item as a person does
void TypeText(Dialog& dlg, int id, const std::string& text);  // replace an edit's or combo edit's text by typing
void DragSlider(Dialog& dlg, int id, int pos);   // drag the thumb to pos and release it
void ChooseTab(Dialog& dlg, int id, int index);  // click a tab
void PressKey(Dialog& dlg, int id, int vk);      // key down and up on a control (0: the dialog)
// A key held down on a control: its press, `repeats` auto-repeats (each a
// repeated release and press, as the window system sends them), its release.
void HoldKey(Dialog& dlg, int id, int vk, int repeats);
void MouseDown(Dialog& dlg, int id, unsigned flags);  // left button down on a control, held
void MouseUp(Dialog& dlg, int id);
void MouseAt(Dialog& dlg, Point clientPt, unsigned flags, bool press);  // move over, or press at, a point of the dialog
void CloseBox(Dialog& dlg);                      // the caption's close button
// A click on a button, and Alt with a letter on the dialog (a mnemonic), as
// the window system hands them in: queued, and taken when the GUI thread
// next takes input. From the GUI thread, while a handler pauses there.
void QueueClick(Dialog& dlg, int id);
void QueueAltKey(Dialog& dlg, int vk);
// The left button pressed, or let go, over a control, a right click on a
// control, and a key (with MK_SHIFT or MK_CONTROL held) to the window's
// focus, queued the same way.
void QueueMouseDown(Dialog& dlg, int id);
void QueueMouseUp(Dialog& dlg, int id);
void QueueRightClick(Dialog& dlg, int id);
void QueueKey(Dialog& dlg, int vk, unsigned flags = 0);
// True once the GUI thread has taken all the input queued so far; from any
// thread. A test's helper waits for it before it ends a pause, since the
// pause's end and the GUI thread's next look at its input otherwise race.
bool QueuedInputTaken();
// The control of dlg that has its window's keyboard focus (or holds the
// widget that has it); 0 when none of its controls has.
int FocusedControl(Dialog& dlg);
void ChooseMenuItem(Dialog& dlg, int command);

// Runs fn inside the next modal loop that starts (after its OnInitDialog), so
// a test can act on a modal dialog; fn usually ends with EndDialog or CloseBox.
void WhenModal(std::function<void(Dialog&)> fn);
// Asked after each such fn: true (a check has already failed the test)
// ends the dialog fn left open, so a failed test fails instead of hanging.
void SetGiveUpCheck(std::function<bool()> check);

// True once EndDialog has been called on the open dialog: its modal loop
// ends when the current handler returns.
bool EndRequested(Dialog& dlg);

// Waits (running GUI events) until pred holds or ms of real time pass.
bool WaitUntil(const std::function<bool()>& pred, int ms = 5000);

// Accessible name of a control's widget (what a screen reader reads).
std::string AccessibleName(Dialog& dlg, int id);
// The control as assistive technology reaches it; null when not open.
QAccessibleInterface* Accessible(Dialog& dlg, int id);
// Keys as a person types them while a drop-down list is open: to the open
// list. False when no list is open.
bool PressKeyInOpenList(int vk);

// Saves a picture of the dialog's window (its client area, as painted now)
// as a PNG file; false when the dialog is not open or the file cannot be
// written.
bool SaveScreenshot(Dialog& dlg, const std::string& path);

}  // namespace platform::testing
