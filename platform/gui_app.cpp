// The application's GUI: QApplication, the GUI thread, and the dispatcher that
// runs calls handed over from other threads.
#include <QApplication>
#include <QEventLoop>
#include <QFont>
#include <QLibraryInfo>
#include <QSize>
#include <QTemporaryFile>
#include <QTranslator>
#include <QSet>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <cstdlib>
#include <string_view>

#include "platform/dialog.h"
#include "platform/runtime_detail.h"

namespace platform {
namespace detail {

namespace {
// Lives on the GUI thread; handed-over calls arrive as queued invocations on
// it, so they also run inside nested loops (modal dialogs, message boxes).
QObject* g_dispatcher = nullptr;  // guarded by the runtime mutex off the GUI thread

void StartGui() {
    // The texts are Chinese: a CJK face, at the platform's default size.
    QFont font = QApplication::font();
    font.setFamilies({QStringLiteral("Noto Sans CJK SC")});
    QApplication::setFont(font);
    // Qt's own dialogs (a file dialog's replace question) speak the tool's
    // language too, where the translation is installed.
    auto* translator = new QTranslator(qApp);
    if (translator->load(QStringLiteral("qtbase_zh_CN"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(translator);
    Runtime& rt = Rt();
    std::lock_guard lk(rt.mu);
    g_dispatcher = new QObject;
    rt.guiThread.store(std::this_thread::get_id());
    rt.guiUp.store(true);
}

// From here on calls from other threads are dropped; the ones waiting now
// return without having run.
void ShutDownGui() {
    Runtime& rt = Rt();
    {
        std::lock_guard lk(rt.mu);
        rt.guiShutDown.store(true);
        rt.guiUp.store(false);  // no thread runs windows any more
        for (auto& task : rt.tasks) task->done = true;
        rt.tasks.clear();
        delete g_dispatcher;  // and the real timers with it
        g_dispatcher = nullptr;
    }
    ClearRealTimers();
    rt.workerCv.notify_all();
    rt.guiCv.notify_all();
}
}  // namespace

QObject* GuiDispatcher() { return g_dispatcher; }

void PostDrain() {
    if (g_dispatcher) QMetaObject::invokeMethod(g_dispatcher, [] { DrainGuiTasks(); }, Qt::QueuedConnection);
}

namespace {

// Input that starts an action. A release, a key's release and a drag's
// moves end what a press before the pause began, so they always arrive: a
// button pressed before the pause and released in it clicks, and a held
// button stops when it is let go.
bool StartsAction(QEvent::Type t) {
    switch (t) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::ShortcutOverride:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TabletPress:
        return true;
    default:
        return false;
    }
}

// A person's input to the windows open when a GUI-thread pause begins is
// dropped for the pause where it would start an action: held back, it would
// act once the pause is over (a click on a button that was already pressed,
// pressed once more). A window that opens during the pause (a message box)
// takes input as usual. The pause ends with the filter: what is queued then
// runs after it, as input that comes after the pause.
class InputDrop : public QObject {
public:
    InputDrop() {
        if (!qApp) return;
        for (QWindow* w : QGuiApplication::topLevelWindows()) held_.insert(w);
        qApp->installEventFilter(this);
    }
    ~InputDrop() override {
        if (qApp) qApp->removeEventFilter(this);
    }
    InputDrop(const InputDrop&) = delete;
    InputDrop& operator=(const InputDrop&) = delete;

protected:
    bool eventFilter(QObject* target, QEvent* e) override {
        // A key's shortcut (a button's Alt letter) reaches the button as a
        // shortcut event of its own.
        const bool shortcut = e->type() == QEvent::Shortcut;
        if (!shortcut && !(e->spontaneous() && StartsAction(e->type()))) return false;
        QWindow* window = qobject_cast<QWindow*>(target);
        if (auto* widget = qobject_cast<QWidget*>(target)) window = widget->window()->windowHandle();
        if (window == nullptr || !held_.contains(window)) return false;
        // Taken, so that no shortcut is looked for behind a dropped key.
        e->accept();
        return true;
    }

private:
    QSet<QWindow*> held_;
};

}  // namespace

void GuiWaitMs(std::uint32_t ms) {
    QEventLoop loop;
    QTimer::singleShot(std::chrono::milliseconds(ms), Qt::PreciseTimer, &loop, &QEventLoop::quit);
    {
        InputDrop drop;
        loop.exec();
    }
    DrainGuiTasks();
}

void GuiWaitUntil(const std::function<bool()>& done) {
    InputDrop drop;
    while (!done()) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        DrainGuiTasks();
    }
}

}  // namespace detail

int RunApplication(int argc, char** argv, App& app) {
    QApplication qapp(argc, argv);
    detail::StartGui();
    app.InitInstance();
    app.ExitInstance();
    detail::ShutDownGui();
    return 0;
}

void InitGuiForTests(int argc, char** argv) {
    if (detail::Rt().guiUp.load()) return;
    // The offscreen platform's own screen (800 x 600) is smaller than the
    // windows, which would shrink to fit it; tests get a screen of known size.
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    QTemporaryFile config;
    if (!platform || std::string_view(platform) == "offscreen") {
        const QSize s(1920, 1200);
        if (config.open()) {
            config.write(QStringLiteral(R"({"screens": [{"name": "test", "x": 0, "y": 0, "width": %1, "height": %2}]})")
                             .arg(s.width())
                             .arg(s.height())
                             .toUtf8());
            config.flush();
            setenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + config.fileName()).toLocal8Bit().constData(), 1);
        } else {
            setenv("QT_QPA_PLATFORM", "offscreen", 1);
        }
    }
    // QApplication keeps a reference to argc; both stay for the process.
    static int s_argc = argc;
    new QApplication(s_argc, argv);
    detail::StartGui();
}

void ProcessEvents() {
    if (!detail::Rt().guiUp.load()) return;
    QCoreApplication::processEvents();
    detail::DrainGuiTasks();
}

}  // namespace platform
