/*
 * Does the timing of transfer requests without a port or globals, so tests can feed it ticks. The
 * answer window is the wire time of the request and of its answer (ten bits a byte), plus the
 * learnt answer time and a margin. On each pass, RequestWatch returns Wait, AskAgain or GiveUp.
 * SpeedWatch wraps a RequestWatch limited to six sends and picks each copy's line rate from its
 * order, resizing the window before the copy goes.
 */
#include "transfer/job_watch.h"

namespace {
// An answer time beyond this is no controller's usual one.
constexpr int kLongestUsualMs = 3000;

// The unsigned subtraction, cast to signed, keeps the difference right across a tick counter wrap.
std::int32_t Since(std::uint32_t now, std::uint32_t then) { return static_cast<std::int32_t>(now - then); }
}  // namespace

int WireMs(int bytes, int rate) {
    if (rate <= 0 || bytes <= 0) return 0;
    // Example: 20 bytes at 9600 baud gives (200000+9599)/9600 = 21 ms, which is 20.83 rounded up.
    return static_cast<int>((static_cast<long long>(bytes) * 10000 + rate - 1) / rate);
}

void AnswerTime::Take(int ms) {
    if (ms < 0) ms = 0;
    if (ms > kLongestUsualMs) ms = kLongestUsualMs;
    // Example: with a usual time of 100, an answer of 20 gives 100-80/4 = 80, and an answer of 200
    // gives 200 at once.
    usual_ = ms >= usual_ ? ms : usual_ - (usual_ - ms) / 4;
}

int AnswerWindowMs(int requestBytes, int answerBytes, int rate, int usualMs, int marginMs) {
    return WireMs(requestBytes, rate) + WireMs(answerBytes, rate) + usualMs + marginMs;
}

void RequestWatch::Sent(std::uint32_t now, std::int32_t windowMs) {
    armed_ = true;
    firstAt_ = askedAt_ = now;
    window_ = windowMs;
    copies_ = 0;
}

std::int32_t RequestWatch::Answered(std::uint32_t now) {
    armed_ = false;
    return Since(now, firstAt_);
}

RequestWatch::Step RequestWatch::Pass(std::uint32_t now) {
    if (!armed_) return Step::Wait;
    // SpeedWatch passes giveUpMs 0, so only its send count can end it.
    if (giveUpMs_ > 0 && Since(now, movedAt_) > giveUpMs_) {
        armed_ = false;
        return Step::GiveUp;
    }
    if (Since(now, askedAt_) < window_) return Step::Wait;
    // copies_+1 is the number of sends so far. With six as the limit, the sixth send's window
    // passing gives GiveUp.
    if (maxSends_ > 0 && copies_ + 1 >= maxSends_) {
        armed_ = false;
        return Step::GiveUp;
    }
    askedAt_ = now;
    ++copies_;
    return Step::AskAgain;
}

int SpeedWatch::RateOf(int send) const {
    if (jobRate_ <= 0) return normalRate_;
    // Alternate uses normal, job, normal and so on from send 0. The other order uses the job rate
    // for sends 0 to 2, then the normal rate.
    if (order_ == Order::Alternate) return send % 2 == 1 ? jobRate_ : normalRate_;
    return send < 3 ? jobRate_ : normalRate_;
}

void SpeedWatch::Asked(std::uint32_t now, std::uint8_t code, Order order, int normalRate, int jobRate, int usualMs) {
    code_ = code;
    order_ = order;
    normalRate_ = normalRate;
    jobRate_ = jobRate;
    usual_ = usualMs;
    watch_.MovedOn(now);
    watch_.Sent(now, AnswerWindowMs(kFrameBytes, kFrameBytes, RateOf(0), usual_, kMarginMs));
}

std::int32_t SpeedWatch::Take(std::uint32_t now) {
    if (!watch_.Armed()) return -1;
    return watch_.Answered(now);
}

SpeedWatch::Step SpeedWatch::Pass(std::uint32_t now) {
    Step s;
    s.step = watch_.Pass(now);
    if (s.step != RequestWatch::Step::AskAgain) return s;
    // Copies() already counts the copy just granted, so its index picks the rate.
    s.rate = RateOf(watch_.Copies());
    watch_.SetWindow(AnswerWindowMs(kFrameBytes, kFrameBytes, s.rate, usual_, kMarginMs));
    return s;
}
