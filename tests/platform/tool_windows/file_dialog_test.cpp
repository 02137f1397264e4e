// The file dialogs as a person uses them: the real (widget-based) dialog,
// a name typed into its name box and Return, its own questions answered.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "aircon/split_aircon_test.h"
#include "platform/message_box.h"
#include "platform/testing.h"
#include "res/dialogs/split_aircon_test_dialog.h"

namespace {

namespace fs = std::filesystem;
namespace pt = platform::testing;

std::string Read(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Acts in the file dialog that opens next: types `name` in `dir` and presses
// Return; every question box that follows is recorded and answered with
// `answer`. Once the dialog is still open after that, it is cancelled, and
// after two seconds of real time anything left open is closed, so a test
// that goes wrong fails instead of waiting for a person.
class FileDialogHand {
public:
    FileDialogHand(fs::path dir, std::string name, QMessageBox::StandardButton answer)
        : dir_(std::move(dir)), name_(std::move(name)), answer_(answer) {
        start_ = std::chrono::steady_clock::now();
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, [this] { Step(); });
        timer_.start();
    }
    std::vector<std::string> questions;
    bool typed = false;

private:
    void Step() {
        QWidget* top = QApplication::activeModalWidget();
        const bool late = std::chrono::steady_clock::now() - start_ > std::chrono::seconds(2);
        if (auto* box = qobject_cast<QMessageBox*>(top)) {
            questions.push_back(box->text().toStdString());
            QAbstractButton* b = box->button(answer_);
            if (!b) b = box->buttons().value(0);
            if (b) b->click();
            return;
        }
        auto* fd = qobject_cast<QFileDialog*>(top);
        if (!fd) return;
        if (!typed) {
            typed = true;
            fd->setDirectory(QString::fromStdString(dir_.string()));
            auto* edit = fd->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            ASSERT_NE(edit, nullptr);
            edit->setFocus();
            edit->setText(QString::fromStdString(name_));
            // From a timer of its own: a question box's loop inside it must
            // not hold up this one.
            QTimer::singleShot(0, edit, [edit] { QTest::keyClick(edit, Qt::Key_Return); });
            return;
        }
        if (late || !questions.empty()) fd->reject();
    }

    fs::path dir_;
    std::string name_;
    QMessageBox::StandardButton answer_;
    QTimer timer_;
    std::chrono::steady_clock::time_point start_;
};

fs::path FreshDir(const std::string& name) {
    const fs::path dir = fs::path(::testing::TempDir()) / name;
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

const platform::FileDialogRequest kSave{false, "qlt", "", "All Files (*.*)|*.*||"};
const platform::FileDialogRequest kOpen{true, "qlt", "", "QLT File (*.qlt)|*.qlt|All Files (*.*)|*.*||"};

// A name typed without its suffix names the file it will get: the dialog's
// own replace question covers backup.qlt.
TEST(FileDialogs, SavingUnderAnExistingNameWithoutItsSuffixAsksFirst) {
    const fs::path dir = FreshDir("vantor_save_dialog");
    { std::ofstream(dir / "backup.qlt") << "old"; }
    {
        FileDialogHand hand(dir, "backup", QMessageBox::No);
        EXPECT_EQ(platform::FileDialog(kSave), std::nullopt);
        EXPECT_TRUE(hand.typed);
        ASSERT_EQ(hand.questions.size(), 1u) << "saved over backup.qlt without asking";
        EXPECT_NE(hand.questions[0].find("backup.qlt"), std::string::npos) << hand.questions[0];
        // Asked in the tool's language.
        EXPECT_NE(hand.questions[0].find("已存在"), std::string::npos) << hand.questions[0];
    }
    {
        FileDialogHand hand(dir, "backup", QMessageBox::Yes);
        EXPECT_EQ(platform::FileDialog(kSave), (dir / "backup.qlt").string());
        EXPECT_EQ(hand.questions.size(), 1u);
    }
    {
        FileDialogHand hand(dir, "fresh", QMessageBox::No);
        EXPECT_EQ(platform::FileDialog(kSave), (dir / "fresh.qlt").string());
        EXPECT_TRUE(hand.questions.empty());
    }
    EXPECT_EQ(Read(dir / "backup.qlt"), "old");
}

// In an open dialog a typed name is the file of that name when there is
// one; otherwise the name with the default suffix.
TEST(FileDialogs, OpeningATypedNameTakesThatFileOrTheOneWithTheSuffix) {
    const fs::path dir = FreshDir("vantor_open_dialog");
    { std::ofstream(dir / "notes") << "n"; }
    { std::ofstream(dir / "room.qlt") << "r"; }
    for (const auto& [typed, expected] : {std::pair<std::string, fs::path>{"notes", dir / "notes"},
                                          {"room", dir / "room.qlt"}}) {
        SCOPED_TRACE(typed);
        FileDialogHand hand(dir, typed, QMessageBox::Ok);
        EXPECT_EQ(platform::FileDialog(kOpen), expected.string());
        EXPECT_TRUE(hand.questions.empty()) << hand.questions[0];
    }
}

// The split test's log names its default extension "*.qlt".
TEST(FileDialogs, TheSplitTestLogGetsTheSuffixQlt) {
    const fs::path dir = FreshDir("vantor_log_dialog");
    std::optional<FileDialogHand> hand;
    pt::WhenModal([&](platform::Dialog& d) {
        hand.emplace(dir, "mylog", QMessageBox::No);
        pt::Click(d, res::split_aircon_test_dialog::kSaveButton);
        d.EndDialog(platform::Dialog::IDCANCEL_RESULT);
    });
    g_AirtestLineCount = 0;
    g_AirtestDialog.DoModal();
    ASSERT_TRUE(hand && hand->typed);
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"mylog.qlt"});
}

}  // namespace
