// The controller's memory areas for the emulator: block counts, block reads
// and writes in the 527-byte and the 72-byte protocols, and the line speed
// the parameter write asks for. Its delays count on the tool's clock (see
// SerialEmulator): with a DrivenClock, virtual milliseconds.
#pragma once
#include <cstdint>
#include <map>
#include <mutex>
#include <vector>

#include "tests/support/emulator.h"

namespace testsupport {

class MemoryStore {
public:
    // Installs the D0, 82, 81, CB, C6, C7 and AA handlers on the model.
    explicit MemoryStore(ControllerModel& model);

    // Area `kind` holds `blocks` blocks of `blockSize` bytes (512 or 64),
    // numbered from `first`; their bytes are BlockByte(kind, block, i).
    void Fill(std::uint8_t kind, int blocks, int first = 1, int blockSize = 512);
    static std::uint8_t BlockByte(int kind, int block, int i);
    // Block data as last written or filled; empty when absent.
    Bytes Block(std::uint8_t kind, int block) const;

    // The speed code of the last parameter write.
    std::uint8_t Speed() const;
    // A transfer-speed write (0xA5, 0xA6) is answered with this code instead
    // (0: as asked). With 0xA1..0xA4 the controller speaks the 72-byte
    // protocol: the count request 82 is answered as CB.
    void SetTransferSpeedAnswer(std::uint8_t code);
    // After n more transfer frames nothing more is answered: the controller
    // has dropped the transfer and its line is back at the normal speed.
    void StallAfter(int n);
    // The answers to `count` transfer frames from the n-th from now on (1:
    // the next) carry a wrong sum (byte 523 of a block record, the last byte
    // of the others), each ms late.
    void CorruptSumOfAnswer(int n, int count = 1, int ms = 0);
    // A record written to this block gets no acknowledgement.
    void LeaveUnacknowledged(std::uint8_t kind, int block);
    // Acknowledgements of 72-byte records in the short form FD 08 C7, which
    // names the kind only.
    void ShortSmallAcks(bool on);
    // The answer to the n-th transfer frame from now comes ms late; the
    // emulator answers nothing else meanwhile.
    void SlowAnswer(int n, int ms);
    // The answer to the first record of (kind, block) from now comes ms
    // late; the emulator answers nothing else meanwhile.
    void SlowAnswerTo(std::uint8_t kind, int block, int ms);
    // Every answer to a transfer frame comes ms after the controller heard
    // its request (one at a time: a copy's answer waits behind the one
    // before); with speedToo the speed writes' answers as well.
    void AnswerEvery(int ms, bool speedToo = false);
    // Every answer (the speed writes' too) waits the wire time of its request
    // and itself at the line speed last agreed.
    void Pace(bool on);
    // The next answer to a transfer-speed write (0xA1..0xA6) comes us later.
    void SlowSpeedAnswer(long us);
    // The next `count` transfer-speed writes are lost on the way: the
    // controller never hears them and stays at its speed. With answersOnly,
    // the controller hears them and switches, but their answers are lost.
    void LoseSpeedRequests(int count, bool answersOnly = false);
    // The next `count` answers to speed writes, of the transfer speeds or of
    // the normal ones as `normal` tells, carry a wrong sum.
    void CorruptSpeedAnswers(bool normal, int count);
    // The n-th transfer frame from now (1: the next) is lost on the way:
    // the controller neither records nor answers it.
    void LoseTransferFrame(int n);
    // Transfer frames received (reads, counts, records), in order, and the
    // tick (platform clock) each came at.
    std::vector<Bytes> TransferFrames() const;
    std::vector<std::uint32_t> TransferTicks() const;

private:
    std::vector<Bytes> Take(const Bytes& frame, std::vector<Bytes> answer);
    bool SmallProtocol() const;

    ControllerModel& model_;
    mutable std::mutex mu_;
    std::map<std::pair<int, int>, Bytes> blocks_;
    std::map<int, int> counts_;
    std::uint8_t speed_ = 0x96;
    std::uint8_t normalSpeed_ = 0x96;
    std::uint8_t transferAnswer_ = 0;
    int stallAfter_ = -1;
    int corruptIn_ = 0, corruptCount_ = 0;
    int corruptMs_ = 0;
    std::pair<int, int> unacknowledged_{-1, -1};
    bool shortAcks_ = false;
    int slowIn_ = 0, slowMs_ = 0;
    struct SlowRecord {
        std::uint8_t kind;
        int block, ms;
    };
    std::vector<SlowRecord> slowRecords_;
    bool paced_ = false;
    int everyMs_ = 0;
    bool everySpeedToo_ = false;
    long speedAnswerDelayUs_ = 0;
    int speedRequestsLost_ = 0;
    bool speedAnswersOnlyLost_ = false;
    std::vector<int> loseIn_;
    int corruptTransferSpeed_ = 0, corruptNormalSpeed_ = 0;
    std::vector<Bytes> frames_;
    std::vector<std::uint32_t> ticks_;
};

}  // namespace testsupport
