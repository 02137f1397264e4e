// Message boxes, file dialogs, the browser and programming errors.
#include "platform/message_box.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QStringList>
#include <QUrl>

#include <cstdint>
#include <cstdio>
#include <map>
#include <mutex>

#include "platform/clock.h"
#include "platform/thread.h"

namespace platform {

namespace {

std::mutex g_mutex;  // guards the handlers and the title, set by tests from the GUI thread
std::string g_title = "Vantor";
std::function<int(const MessageBoxRecord&)> g_boxHandler;
std::function<std::optional<std::string>(const FileDialogRequest&)> g_fileHandler;
std::function<void(std::string_view)> g_urlHandler;
std::function<void(std::string_view)> g_errorHandler;
// The reply boxes by text: how many are open and when one was last asked for.
struct ReplyBurst {
    int open = 0;
    bool asked = false;
    std::uint32_t lastAsk = 0;
};
std::map<std::string, ReplyBurst, std::less<>> g_replyBursts;

template <class T>
T Get(const T& value) {
    std::lock_guard<std::mutex> lock(g_mutex);
    return value;
}

QString Q(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<int>(s.size())); }

// "配置文件(*.qlt)|*.qlt|所有文件(*.*)|*.*||" -> "配置文件(*.qlt);;所有文件(*.*)"
QString QtFilter(const std::string& filter) {
    const QStringList parts = Q(filter).split(u'|');
    QStringList out;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        const QString& name = parts[i];
        if (name.isEmpty()) break;
        QString patterns = parts[i + 1];
        patterns.replace(u';', u' ');
        out << (name.contains(u'(') ? name : name + QStringLiteral(" (") + patterns + u')');
    }
    return out.join(QStringLiteral(";;"));
}

// "*.qlt", ".qlt" and "qlt" all name the suffix qlt.
QString SuffixOf(const std::string& ext) {
    QString q = Q(ext);
    if (q.startsWith(u'*')) q.remove(0, 1);
    if (q.startsWith(u'.')) q.remove(0, 1);
    return q;
}

// The default extension goes on a name typed without one.
std::string WithDefaultExt(const std::string& path, const std::string& ext) {
    const QString suffix = SuffixOf(ext);
    if (suffix.isEmpty() || !QFileInfo(Q(path)).suffix().isEmpty()) return path;
    return path + "." + suffix.toStdString();
}

// The file dialog with its default suffix, so that its own replace question
// covers the name the file gets. An open dialog takes a typed name without a
// suffix as it is when such a file exists.
class FileChooser : public QFileDialog {
public:
    explicit FileChooser(const FileDialogRequest& request) : open_(request.open), suffix_(SuffixOf(request.defaultExt)) {
        setOption(QFileDialog::DontUseNativeDialog);
        setAcceptMode(open_ ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
        setFileMode(open_ ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
        setDefaultSuffix(suffix_);
    }

protected:
    void accept() override {
        setDefaultSuffix(suffix_);
        if (open_) {
            auto* edit = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            const QString typed = edit ? edit->text().trimmed() : QString();
            const QFileInfo file(directory().filePath(typed));
            if (!typed.isEmpty() && !file.fileName().contains(u'.') && file.isFile())
                setDefaultSuffix(QString());
        }
        QFileDialog::accept();
    }

private:
    bool open_;
    QString suffix_;
};

}  // namespace

void SetApplicationTitle(std::string_view title) {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_title = std::string(title);
}

void SetMessageBoxHandler(std::function<int(const MessageBoxRecord&)> handler) {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_boxHandler = std::move(handler);
    // A test's boxes start afresh: no burst of an earlier one holds them back.
    g_replyBursts.clear();
}

int MessageBox(std::string_view text, std::string_view title, unsigned type) {
    MessageBoxRecord rec{std::string(text), title.empty() ? Get(g_title) : std::string(title), type};
    const unsigned buttons = type & 0xF;
    int answer = buttons == MB_YESNO ? IDNO : buttons == MB_OKCANCEL ? IDCANCEL : IDOK;
    // A test's handler answers where the box would have shown: on the GUI
    // thread, after the same hand-over.
    RunOnGuiThread([&] {
        if (auto handler = Get(g_boxHandler)) {
            answer = handler(rec);
            return;
        }
        QMessageBox box;
        box.setWindowTitle(Q(rec.title));
        box.setText(Q(rec.text));
        const unsigned icon = type & 0xF0;
        box.setIcon(icon == MB_ICONWARNING ? QMessageBox::Warning
                    : icon == MB_ICONINFORMATION ? QMessageBox::Information
                                                 : QMessageBox::NoIcon);
        if (buttons == MB_YESNO) {
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        } else if (buttons == MB_OKCANCEL) {
            box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
            box.setEscapeButton(QMessageBox::Cancel);
        } else {
            box.setStandardButtons(QMessageBox::Ok);
            box.setEscapeButton(QMessageBox::Ok);
        }
        switch (box.exec()) {
        case QMessageBox::Ok: answer = IDOK; break;
        case QMessageBox::Cancel: answer = IDCANCEL; break;
        case QMessageBox::Yes: answer = IDYES; break;
        case QMessageBox::No: answer = IDNO; break;
        default: break;
        }
    });
    return answer;
}

int ReplyMessageBox(std::string_view text, std::string_view title) {
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        const std::uint32_t now = GetTickCount();
        auto it = g_replyBursts.try_emplace(std::string(text)).first;
        ReplyBurst& burst = it->second;
        const bool inBurst = burst.open > 0 || (burst.asked && now - burst.lastAsk < kReplyBurstQuietMs);
        burst.asked = true;
        burst.lastAsk = now;
        if (inBurst) return IDOK;
        ++burst.open;
    }
    const int answer = MessageBox(text, title);
    std::lock_guard<std::mutex> lock(g_mutex);
    ReplyBurst& burst = g_replyBursts.find(text)->second;
    --burst.open;
    // The quiet time counts from the close: what queued behind the box is
    // part of its burst.
    burst.lastAsk = GetTickCount();
    return answer;
}

void SetFileDialogHandler(std::function<std::optional<std::string>(const FileDialogRequest&)> handler) {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_fileHandler = std::move(handler);
}

std::optional<std::string> FileDialog(const FileDialogRequest& request) {
    if (auto handler = Get(g_fileHandler)) {
        // A test's handler stands in for the dialog, suffix rule included.
        std::optional<std::string> chosen = handler(request);
        if (chosen) chosen = WithDefaultExt(*chosen, request.defaultExt);
        return chosen;
    }
    std::optional<std::string> chosen;
    RunOnGuiThread([&] {
        FileChooser dlg(request);
        const QString filter = QtFilter(request.filter);
        if (!filter.isEmpty()) dlg.setNameFilter(filter);
        if (!request.defaultName.empty()) dlg.selectFile(Q(request.defaultName));
        if (dlg.exec() == QDialog::Accepted && !dlg.selectedFiles().isEmpty())
            chosen = dlg.selectedFiles().front().toStdString();
    });
    return chosen;
}

void SetOpenUrlHandler(std::function<void(std::string_view)> handler) {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_urlHandler = std::move(handler);
}

void OpenUrl(std::string_view url) {
    if (auto handler = Get(g_urlHandler)) {
        handler(url);
        return;
    }
    RunOnGuiThread([&] { QDesktopServices::openUrl(QUrl(Q(url))); });
}

void SetProgrammingErrorHandler(std::function<void(std::string_view)> handler) {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_errorHandler = std::move(handler);
}

void ReportProgrammingError(std::string_view what) {
    if (auto handler = Get(g_errorHandler)) {
        handler(what);
        return;
    }
    std::fprintf(stderr, "programming error: %.*s\n", static_cast<int>(what.size()), what.data());
}

}  // namespace platform
