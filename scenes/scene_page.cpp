/*
 * Runs the scene page in one of two modes kept in g_SceneTestMode. In program mode (0) a scene
 * button asks the receive worker to read that scene and, if the read is taken, shows the scene
 * editor modally and ends its opening afterwards. In test mode the button sends a play frame for
 * the scene through the shared g_SceneTestFrame. The two mode buttons show or hide the brightness
 * controls and change whether the dimming-settings button is enabled. Held brightness buttons are
 * driven by PreTranslateMessage and a repeating timer, and each step goes out in a frame of its
 * own.
 */
#include "scenes/scene_page.h"

#include "display/models.h"
#include "display/pages.h"
#include "link/com_link.h"
#include "link/frame_buffers.h"
#include "link/link_state.h"
#include "link/pending_reads.h"
#include "protocol/commands.h"
#include "protocol/scene_records.h"
#include "protocol/string_control.h"
#include "res/dialogs/scene_page.h"
#include "scenes/dimming_dialog.h"
#include "scenes/scene_editor.h"

namespace ids = res::scene_page;

// Set only by the two mode buttons here; every check below treats any value other than 0 as test
// mode.
std::atomic<int> g_SceneTestMode{0};
// Set before the scene read is requested, so it changes even when the request is then refused.
std::string g_SceneNumberText;

namespace {

constexpr int kTimerUp = 1;
constexpr int kTimerDown = 2;
constexpr unsigned kHoldPeriodMs = 200;
constexpr int kLastRedrawnScene = 29;
// Clicks on scenes up to 28 redraw the grid in test mode, while the redraw itself covers scenes up
// to 29.
constexpr int kLastRedrawingHandler = 28;
// In test mode this scene first takes the line with an empty pending read; if that is refused,
// nothing is sent.
constexpr int kGradientSwitchScene = 26;
constexpr BYTE kPlay = 0xC0;
constexpr const char* kSceneFontFace = "正楷";
constexpr int kSceneFontPixels = 16;  // 12 points
constexpr int kFirstDisabledLabel = 1824;  // scenes 0..5
constexpr int kLastDisabledLabel = 1829;

bool SmallModel() {
    const BYTE model = g_DeviceType;
    return IsSmallModel(model);
}

// Brightness steps go in a buffer of their own, so g_SceneTestFrame keeps
// the last scene played; like every scene-test frame, without a purge.
void SendBrightnessStep(bool up) {
    BYTE frame[kSceneTestFrameSize];
    scene_record::FillBrightnessStep(frame, up);
    g_ComLink.Send(frame, kSceneTestFrameSize);
}

}  // namespace

Dialog1::Dialog1() : Dialog(res::kScenePageTemplate) {
    RegisterPage(ids::kDialogId, this);
    RegisterFreshPage("scene page", *this);
    for (int n = 0; n < ids::kSceneCount; ++n)
        if (ids::kSceneButton[n] != platform::kNoId) OnClicked(ids::kSceneButton[n], [this, n] { OnBnClickedScene(n); });
    OnClicked(ids::kDimmingSettings, [this] { OnBnClickedDimmingSettings(); });
    OnClicked(ids::kSceneTestMode, [this] { OnBnClickedSceneTest(); });
    OnClicked(ids::kSceneProgramMode, [this] { OnBnClickedSceneProgram(); });
    OnClicked(ids::kBrightnessUp, [this] { OnBnClickedBrightnessUp(); });
    OnClicked(ids::kBrightnessDown, [this] { OnBnClickedBrightnessDown(); });
}

bool Dialog1::OnInitDialog() {
    const platform::FontStyle font{.pixelHeight = kSceneFontPixels, .face = kSceneFontFace};
    for (int id : ids::kSceneButton)
        if (id != platform::kNoId) Item(id).SetFont(font);
    for (int id = kFirstDisabledLabel; id <= kLastDisabledLabel; ++id) Item(id).Enable(false);
    Item(ids::kSceneProgramMode).SetCheck(1);
    return true;
}

// Hidden and shown again one after the other: scenes 0..29, never 30..36.
void Dialog1::RedrawSceneGrid() {
    for (int n = 0; n <= kLastRedrawnScene; ++n) {
        const int id = ids::kSceneButton[n];
        if (id == platform::kNoId) continue;
        Item(id).Show(false);
        Item(id).Show(true);
    }
}

// The receive worker sends the scene read once the line
// is quiet; scenes 0 to 36, with 25 and 26 the dimming limits.
constexpr int kLastSceneRead = 36;
// Registers one pending read per scene, 37 in all; the pending value minus PENDING_READ_SCENE is
// the scene byte, so PENDING_READ_SCENE + 25 fills a read of scene 25.
const PendingReadRegistrar g_SceneRead(PENDING_READ_SCENE, PENDING_READ_SCENE + kLastSceneRead, [](int pending) {
    return PendingFill(
        [scene = static_cast<BYTE>(pending - PENDING_READ_SCENE)](BYTE* f) { scene_record::FillRead(f, scene); });
});

// Refused while a job owns the line: the editor is then not opened.
bool Dialog1::RequestScene(int scene) { return TakePendingForPage(PENDING_READ_SCENE + scene); }

void Dialog1::OnBnClickedScene(int scene) {
    if (g_SceneTestMode == 0) {
        if (!LineFreeForPage()) return;
        g_SceneNumberText = g_StringControl.NumberToDigits(scene);
        if (!RequestScene(scene)) return;
        // DoModal blocks until the editor closes, so EndOpening runs only after the user is done
        // with it.
        g_Dialog6.DoModal();
        g_Dialog6.EndOpening();
        return;
    }
    if (!LineFreeForPage()) return;
    if (scene <= kLastRedrawingHandler) RedrawSceneGrid();
    if (scene == kGradientSwitchScene && !TakePendingForPage(PENDING_NONE)) return;
    // The play frame is built in g_SceneTestFrame, which brightness steps never touch, so it keeps
    // the last scene played.
    SendShared(
        g_SceneTestFrame, kSceneTestFrameSize,
        [scene] { scene_record::FillTest(g_SceneTestFrame, static_cast<BYTE>(scene), kPlay); },
        false);
}

void Dialog1::OnBnClickedDimmingSettings() {
    if (g_SceneTestMode != 0) return;
    if (!RequestScene(25)) return;
    g_Dialog5.DoModal();
}

void Dialog1::OnBnClickedSceneTest() {
    RedrawSceneGrid();
    Item(ids::kDimmingSettings).Enable(false);
    for (int id : {ids::kBrightnessDown, ids::kBrightnessUp}) {
        Item(id).Show(true);
        // Nothing on this page enables them again.
        if (SmallModel()) Item(id).Enable(false);
    }
    Item(ids::kBrightnessLevel).Show(true);
    Item(ids::kCurrentScene).Show(true);
    g_SceneTestMode = 1;
}

void Dialog1::OnBnClickedSceneProgram() {
    // Returning to program mode leaves the dimming settings disabled on small models.
    Item(ids::kDimmingSettings).Enable(!SmallModel());
    for (int id : {ids::kBrightnessDown, ids::kBrightnessUp, ids::kBrightnessLevel, ids::kCurrentScene})
        Item(id).Show(false);
    g_SceneTestMode = 0;
}

void Dialog1::OnBnClickedBrightnessUp() {
    if (LineFreeForPage()) SendBrightnessStep(true);
}
void Dialog1::OnBnClickedBrightnessDown() {
    if (LineFreeForPage()) SendBrightnessStep(false);
}

// A press sends nothing at once, a step every 200 ms while held, and the
// click on release one step more.
bool Dialog1::PreTranslateMessage(const platform::Msg& msg) {
    using platform::Msg;
    // Escape and Return are swallowed here so they cannot close the page.
    if (msg.type == Msg::KeyDown && (msg.key == platform::VK_ESCAPE || msg.key == platform::VK_RETURN)) return true;
    int timer = 0;
    if (msg.targetId == ids::kBrightnessUp) timer = kTimerUp;
    if (msg.targetId == ids::kBrightnessDown) timer = kTimerDown;
    if (timer == 0) return false;
    // While a job owns the line the hold sends nothing; the click says why.
    if ((msg.type == Msg::LButtonDown || msg.type == Msg::LButtonDblClk) && !JobOwnsLine()) {
        // Runs before m_BrightnessHeld becomes 1, so a fresh press sends nothing at this point.
        OnTimer(timer);
        SetTimer(timer, kHoldPeriodMs);
        m_BrightnessHeld = 1;
    } else if (msg.type == Msg::LButtonUp) {
        // Release stops the repeat; the button's click handler then sends the last step if the
        // line is free.
        KillTimer(timer);
        m_BrightnessHeld = 0;
    }
    return false;
}

void Dialog1::OnTimer(int id) {
    // Ticks that arrive when no button is held are ignored.
    if (m_BrightnessHeld != 1) return;
    if (id == kTimerUp) SendBrightnessStep(true);
    if (id == kTimerDown) SendBrightnessStep(false);
}

// The texts are kept in members before being set on the two test-mode labels.
void Dialog1::ShowCurrentScene(int scene, int brightness) {
    m_BrightnessText = std::to_string(brightness);
    m_CurrentSceneText = "当前场景：" + std::to_string(scene);
    Item(ids::kBrightnessLevel).SetText(m_BrightnessText);
    Item(ids::kCurrentScene).SetText(m_CurrentSceneText);
}
