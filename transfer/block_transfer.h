// The block transfer between the tool and the controller's memory: starting a
// job, what the speed answers do to it, and its ends. The job's frames are
// handled by the parser branches (transfer_replies.h).
#pragma once
#include <atomic>
#include <optional>
#include <string>

#include "link/com_link.h"
#include "link/link_state.h"
#include "platform/clock.h"
#include "platform/types.h"
#include "transfer/transfer_job.h"

// A configuration load takes every area of the file, or the chosen one only.
extern std::atomic<bool> g_LoadAllAreas;

// Normal speed of the link: the code and the port rate the settings page's
// baud row gives.
platform::Byte NormalSpeedCode();
int NormalBaudRate();

// The parameter write that asks for a line speed: FA 14 D0, byte 5 the code;
// the model byte too when rewriteModel. Sent with the transmit purge.
void SendSpeedRequest(platform::Byte code, bool rewriteModel);
// The code of the transfer speed the radios chose.
platform::Byte TransferSpeedCode();

// The running job may still send (its file is open and its end has not
// begun); read under the frame lock.
bool JobSendsOn();
// A frame of the running job, as SendShared, but only while the job may
// still send: one it had under way when it ended does not go out.
template <class Fill>
std::optional<int> SendJobFrame(const platform::Byte* frame, int n, Fill&& fill, bool purge = true) {
    const OwnSendScope own;
    return SendSharedIf(
        frame, n,
        [&fill] {
            if (!JobSendsOn()) return false;
            fill();
            return true;
        },
        purge);
}

// A job's start, before its speed request goes (its answer may be parsed
// before the send returns): the job's watch asks for the transfer speed
// again until the controller answers, and fails the job when it never
// does. A save names the request it sends first, prepared in
// g_CommandFrame, which goes with that answer.
void StartJobWatch(bool saving, TransferRequest first = {});

// The length of the answer to a save's request of this command.
int AnswerBytesOf(platform::Byte command);

// A frame of the job that asks for an answer: sent as fill leaves it, and
// watched as the request in flight, exactly these bytes. answerBytes: the
// length of its answer.
template <class Fill>
bool SendJobRequest(platform::Byte* frame, int n, Fill&& fill, TransferRequest asked, int answerBytes,
                    bool purge) {
    return SendJobFrame(
               frame, n,
               [&] {
                   fill();
                   TheTransferJob().Sent(platform::GetTickCount(), frame, n, asked, answerBytes);
               },
               purge)
        .has_value();
}

// The link's once-a-pass call: the job's re-sends, give-ups and the waits
// for its speed answers. On the receive worker.
void RunTransferJobPass();
// A parameter answer is one a job's speed request waits for.
bool JobSpeedAnswerAwaited();

// The speed answer of a transfer (0xA1..0xA6): the port follows and the job's
// first request or record goes out.
void OnTransferSpeedAnswer(platform::Byte code);
// A job ends: it sends nothing more, and from here until the normal speed's
// answer it still counts as running (on both links: the controller's serial
// side changes speed whichever link asked).
void BeginJobEnd();
// A parameter answer names a transfer speed while no job of ours runs: the
// controller was left there (an earlier end never reached it) and is asked
// back as a job's end asks it.
void BringBackFromTransferSpeed(platform::Byte code);
// The end's request back to the normal speed; the port follows its answer
// (the speed switch of the parser). The receive worker asks again while no
// answer comes, and gives up after a few tries.
void AskNormalSpeed(bool rewriteModel);
// A normal-speed answer: a job's end waiting for it is over, and after a
// programme load page 1 of the step shown is read again.
bool ReReadLoadedProgramme();

// The word of a job that ended well ("保存完成!", "加载完成!"): shown once
// the line is back at the normal speed, or its end gave up on that.
void HoldDoneWord(const std::string& text);

// A job that cannot go on: the file closed (a save's temporary file
// removed), the controls back, the normal speed asked for. Its word (none
// when empty) is shown once that is answered; when it never is, in the same
// box as what the user is told of that.
void FailTransferJob(const std::string& text);
// The user disconnects: a job running ends first (nothing more is sent for
// it) and the controller is brought back to the normal speed, waiting for
// that on the calling thread; then the user is told the job was cut.
void EndTransferJobBeforeDisconnect();
// The link went away under the job: it ends, and says so.
void EndTransferJobOnDisconnect();
// The serial port went away under the job: it ends without a word of its
// own. Returns the one word for both (the port gone, the job cut), empty
// when no job ran.
std::string EndTransferJobOnPortLost();

// Texts of the transfer.
inline constexpr const char* kSavingText = "正在保存配置，请稍候...";
inline constexpr const char* kLoadingText = "正在加载配置，请稍候...";
inline constexpr const char* kSaveDoneText = "保存完成!";
inline constexpr const char* kLoadDoneText = "加载完成!";
inline constexpr const char* kHintTitle = "提示";
inline constexpr const char* kNotConnectedText = "串口未连接！";
inline constexpr const char* kEmptyFileText = "此文件为空文件,请重新选择!";
inline constexpr const char* kWrongTypeText = "数据类型错误,请重新选择!";
inline constexpr const char* kNotMovingHeadFileText = "加载类型错误，请选择摇头灯文件！";
inline constexpr const char* kCannotOpenText = "无法打开文件：";
inline constexpr const char* kCannotCreateText = "无法创建文件：";
inline constexpr const char* kDamagedFileText = "文件已损坏，不能加载：";
inline constexpr const char* kAreaMissingText = "文件中没有所选区域的数据！";
inline constexpr const char* kProtocolMismatchText = "文件的记录格式与控制器的传输方式不符，加载已取消！";
inline constexpr const char* kProgrammeSaveMismatchText = "控制器的传输方式不能保存摇头灯程序，保存失败！";
inline constexpr const char* kSaveCutText = "连接已断开，保存失败！";
inline constexpr const char* kLoadCutText = "连接已断开，加载未完成！";
inline constexpr const char* kSpeedNotBackText = "控制器未能恢复到正常波特率，请重启控制器后重新连接！";
// The same over the network, where the line has no speed: nobody answers.
inline constexpr const char* kJobNoAnswerText = "控制器没有应答，请检查网线和控制器后重新连接！";
inline constexpr const char* kNoParametersText = "尚未收到控制器参数，请稍候再试！";
inline constexpr const char* kModelChangedText = "控制器型号已改变，请重新连接后再试！";
inline constexpr const char* kPortLostSaveText = "串口连接已断开，保存失败！请检查串口线后重新连接！";
inline constexpr const char* kPortLostLoadText = "串口连接已断开，加载未完成！请检查串口线后重新连接！";
// What a transfer that failed says.
inline constexpr const char* kSaveFailedText = "保存配置失败！";
inline constexpr const char* kLoadFailedText = "加载配置失败！";
inline constexpr const char* kProgrammeSaveFailedText = "效果灯程序保存失败！";
inline constexpr const char* kProgrammeLoadFailedText = "效果灯程序加载失败！";
