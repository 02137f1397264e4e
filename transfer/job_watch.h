// The watch of a transfer job's requests, in time on the clock: a request is
// asked again only once its answer's window has passed, and the job gives up
// when nothing moves it on for too long. No port and no globals: the clock
// comes in as ticks, so the watches are tested by feeding them time.
#pragma once
#include <cstdint>

// Milliseconds n bytes take on a line at rate baud (ten bits a byte), rounded
// up; 0 where the link has no line speed.
int WireMs(int bytes, int rate);

// What the controller takes to answer beyond the wire time, learnt from the
// job's answers: a slower answer raises it at once, quicker ones bring it
// down a quarter of the way each.
class AnswerTime {
public:
    void Take(int ms);
    int Usual() const { return usual_; }
    void Reset() { usual_ = 0; }

private:
    int usual_ = 0;
};

// The window of one request: the wire time of the request and of its answer
// at the line's speed, the controller's usual answer time, and a margin.
int AnswerWindowMs(int requestBytes, int answerBytes, int rate, int usualMs, int marginMs);

// One request in flight. Asked again once per window while no answer comes;
// given up either when nothing moved the job on for giveUpMs, or once the
// last of maxSends sends had its window (0: no such bound).
class RequestWatch {
public:
    enum class Step { Wait, AskAgain, GiveUp };
    RequestWatch(std::int32_t giveUpMs, int maxSends) : giveUpMs_(giveUpMs), maxSends_(maxSends) {}

    // A new request went out at now.
    void Sent(std::uint32_t now, std::int32_t windowMs);
    // A copy went at now outside the watch (its answer came damaged): it
    // counts as one, and gets a whole window of its own.
    void SentAgain(std::uint32_t now) {
        askedAt_ = now;
        ++copies_;
    }
    // The window of the next copy (the line's speed changed).
    void SetWindow(std::int32_t windowMs) { window_ = windowMs; }
    // The job moved on: the give-up counts from here.
    void MovedOn(std::uint32_t now) { movedAt_ = now; }
    // The request was answered: no more copies. Returns the milliseconds
    // since it first went.
    std::int32_t Answered(std::uint32_t now);
    void Stop() { armed_ = false; }
    bool Armed() const { return armed_; }
    // Copies sent after the first.
    int Copies() const { return copies_; }
    // What this pass should do; AskAgain counts the copy and starts its
    // window from now.
    Step Pass(std::uint32_t now);

private:
    const std::int32_t giveUpMs_;
    const int maxSends_;
    bool armed_ = false;
    std::uint32_t firstAt_ = 0, askedAt_ = 0, movedAt_ = 0;
    std::int32_t window_ = 0;
    int copies_ = 0;
};

// The request of a job's start to the transfer speed, and of its end back to
// the normal speed: the same watch used twice. On a line with a speed the
// controller may be at either of the two when no answer comes (its request
// lost, or only its answer), so the copies go at the speed each order gives;
// a speed is changed only when the window of the send before has passed.
class SpeedWatch {
public:
    // Start: the sends alternate from the normal speed. End: the first
    // three go at the job's speed, the rest at the normal one.
    enum class Order { Alternate, JobSpeedFirst };
    static constexpr int kSends = 6;
    static constexpr std::int32_t kMarginMs = 300;
    static constexpr int kFrameBytes = 20;

    SpeedWatch() : watch_(0, kSends) {}
    // The first send went at now, at the rate the order gives it.
    void Asked(std::uint32_t now, std::uint8_t code, Order order, int normalRate, int jobRate, int usualMs);
    bool Waiting() const { return watch_.Armed(); }
    // The controller's first answer, at now: the milliseconds since the
    // first send, once; -1 after that (answers to copies come later and are
    // not taken again).
    std::int32_t Take(std::uint32_t now);
    void Stop() { watch_.Stop(); }
    std::uint8_t Code() const { return code_; }
    int Sends() const { return watch_.Armed() ? watch_.Copies() + 1 : 0; }
    int JobRate() const { return jobRate_; }
    int NormalRate() const { return normalRate_; }
    // The rate of the n-th send (0 for the first); 0 on a link without speed.
    int RateOf(int send) const;

    struct Step {
        RequestWatch::Step step = RequestWatch::Step::Wait;
        int rate = 0;  // the line's speed for this copy; 0: as it is
    };
    Step Pass(std::uint32_t now);

private:
    RequestWatch watch_;
    std::uint8_t code_ = 0;
    Order order_ = Order::Alternate;
    int normalRate_ = 0, jobRate_ = 0, usual_ = 0;
};
