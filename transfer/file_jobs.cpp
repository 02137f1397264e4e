/*
 * Checks and prepares a file job before it uses the line. The start guard refuses with a message
 * when the link is closed, when a job already owns the line, or when the parameter record has not
 * arrived. The default name comes from the model byte of g_CommandFrame and the local date, and
 * the dialogs pick a path. The create/open helpers set up g_TransferFile and report failures with
 * the path and the system's reason. For a load, the whole file is checked, and its record size
 * goes into g_TransferRecordSize, which the transfer speed's answer must match later.
 */
#include "transfer/file_jobs.h"

#include "display/light_function.h"
#include "link/com_link.h"
#include "link/frame_buffers.h"
#include "link/receive_pass.h"
#include "platform/message_box.h"
#include "protocol/frames.h"
#include "protocol/memory_block.h"
#include "transfer/block_transfer.h"
#include "transfer/transfer_job.h"

LineJob FileJobOnLine() {
    // The programme flags are tested first, so a programme job reports Programme even when the
    // configuration check would also hold.
    if (ProgrammeSaveRuns() || ProgrammeLoadRuns()) return LineJob::Programme;
    return TransferJobRunning() ? LineJob::Configuration : LineJob::None;
}

bool FileJobMayStart() {
    if (!g_ComLink.IsOpen()) {
        platform::MessageBox(kNotConnectedText);
        return false;
    }
    // One job at a time; and the speed request is built on the controller's
    // own parameter record, never on zeros.
    if (JobOwnsLine()) {
        platform::MessageBox(kJobRunningText, kJobRunningTitle);
        return false;
    }
    // Waiting helps only while the connect's reads are still being asked.
    if (!g_ParameterRecordArrived.load()) {
        // The message depends on whether the connect's reads are still being asked: if so, waiting
        // may help; if they were given up, it will not.
        platform::MessageBox(ConnectReadsGivenUp() ? kParametersNotReadText : kNoParametersText, kHintTitle);
        return false;
    }
    return true;
}

std::string ModelNameOfCommandFrame() {
    BYTE model;
    {
        std::lock_guard lock(FrameLock());
        // The byte is read under FrameLock because other threads fill g_CommandFrame under it.
        model = g_CommandFrame[3];
    }
    std::string name;
    g_LightFunction.ApplyModelCode(model, &name);
    return name;
}

std::string DefaultFileName(const std::string& modelName, const std::string& text, const std::tm& date) {
    char day[16] = {};
    // "%y-%m-%d" gives a two-digit year, month and day: eight characters plus the terminator, well
    // inside the 16-byte buffer.
    std::strftime(day, sizeof day, "%y-%m-%d", &date);
    return modelName + text + day + ".qlt";
}

std::string DefaultFileName(const std::string& text) {
    const std::time_t now = std::time(nullptr);
    std::tm date{};
    // localtime_r fills the caller's own tm instead of a shared static buffer.
    localtime_r(&now, &date);
    return DefaultFileName(ModelNameOfCommandFrame(), text, date);
}

std::optional<std::string> ChooseSaveFile(const std::string& defaultName) {
    return platform::FileDialog({false, "qlt", defaultName, "All Files (*.*)|*.*||"});
}

std::optional<std::string> ChooseLoadFile() {
    return platform::FileDialog({true, "qlt", "", "QLT File (*.qlt)|*.qlt|All Files (*.*)|*.*||"});
}

bool CreateJobFile(const std::string& path) {
    std::string reason;
    if (g_TransferFile.Create(path, &reason)) return true;
    platform::MessageBox(std::string(kCannotCreateText) + path + "\n" + reason);
    return false;
}

bool OpenJobFile(const std::string& path) {
    std::string reason;
    if (g_TransferFile.OpenForReading(path, &reason)) return true;
    platform::MessageBox(std::string(kCannotOpenText) + path + "\n" + reason);
    return false;
}

bool LoadFileIsWhole() {
    const auto data = g_TransferFile.Contents();
    const BlockFileCheck check = CheckBlockFile(data.data(), data.size());
    if (check.ok) {
        // The size is kept so that the speed answer can refuse a line whose block size differs
        // from the form the file was saved in.
        g_TransferRecordSize = check.recordSize;
        return true;
    }
    // The path is taken before the file is closed, for the message.
    const std::string path = g_TransferFile.Path();
    g_TransferFile.Close();
    platform::MessageBox(std::string(kDamagedFileText) + path);
    return false;
}
