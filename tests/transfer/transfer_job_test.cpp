// The job's watch alone: fed a clock and the controller's answers, it tells
// which frames to send; no port, no window.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "transfer/job_watch.h"
#include "transfer/transfer_job.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using Step = TransferJob::Step;

const Bytes kCountRequest{0xFA, 0x08, 0x82, 0xA7, 0x01, 0x00, 0x00, 0x2C};
const Bytes kCountAnswer{0xFD, 0x0A, 0x82, 0xA7, 0x01, 0x00, 0x0E, 0x00, 0x00, 0x59};

// A memory block record of the controller: AA FF 55 AA 02 0F 81 model kind block.
Bytes BlockAnswer(std::uint8_t model, std::uint8_t kind, int block) {
    Bytes r(527, 0);
    const Bytes head{0xAA, 0xFF, 0x55, 0xAA, 0x02, 0x0F, 0x81, model, kind, static_cast<std::uint8_t>(block >> 8),
                     static_cast<std::uint8_t>(block)};
    std::copy(head.begin(), head.end(), r.begin());
    return r;
}

// A job whose start was answered at t: a save at `rate` baud (0: the
// network), the count request sent at t.
TransferJob& SaveJob(TransferJob& job, int rate, std::uint32_t t = 1000) {
    job.Start(t, true, 0xA7, 0xA6, rate ? 9600 : 0, rate);
    EXPECT_TRUE(job.TakeSpeedStart(t));
    job.Sent(t, kCountRequest.data(), 8, {0x82, 1, 0}, 10);
    return job;
}

// The frames the job asks to send on each 5 ms pass from `from` to `to`,
// with the tick each went at.
struct Sent {
    std::uint32_t at;
    Bytes frame;
};
std::vector<Sent> Passes(TransferJob& job, std::uint32_t from, std::uint32_t to) {
    std::vector<Sent> out;
    for (std::uint32_t t = from; t <= to; t += 5) {
        const Step s = job.Pass(t);
        if (s.what == Step::SendAgain) out.push_back({t, s.frame});
    }
    return out;
}

TEST(AnswerWindowTest, IsTheWireTimeTheUsualAnswerAndTheMargin) {
    struct Case {
        int request, answer, rate, usual, margin, ms;
    };
    const Case cases[] = {
        {8, 527, 115200, 0, 250, 1 + 46 + 250},  // a block read at 高速
        {8, 527, 38400, 0, 250, 3 + 138 + 250},  // at 低速
        {527, 10, 115200, 0, 300, 46 + 1 + 300}, // a load's record
        {8, 527, 0, 300, 250, 550},              // the network: no wire time
        {20, 20, 9600, 12, 300, 21 + 21 + 12 + 300},
    };
    for (const Case& c : cases) EXPECT_EQ(AnswerWindowMs(c.request, c.answer, c.rate, c.usual, c.margin), c.ms);
}

TEST(AnswerTimeTest, RisesAtOnceAndFallsBackSlowly) {
    AnswerTime t;
    t.Take(600);
    EXPECT_EQ(t.Usual(), 600);
    t.Take(0);
    EXPECT_EQ(t.Usual(), 450);
    t.Take(-20);  // quicker than its wire time says: none
    EXPECT_EQ(t.Usual(), 338);
    t.Take(100000);
    EXPECT_EQ(t.Usual(), 3000);
}

// A request unanswered is asked again once its window has passed, once per
// window, byte for byte as it first went; an answer ends the copies.
TEST(TransferJobTest, AsksAgainOncePerWindowExactlyAsSent) {
    struct Case {
        const char* name;
        int rate;
        std::uint32_t window;
    };
    // The count request's window: 8 and 10 bytes on the wire, the margin.
    for (const Case c : {Case{"高速", 115200, 1 + 1 + 250}, Case{"network", 0, 250}}) {
        SCOPED_TRACE(c.name);
        TransferJob job;
        SaveJob(job, c.rate, 1000);
        const auto sent = Passes(job, 1005, 1000 + 3 * (c.window + 4));
        ASSERT_EQ(sent.size(), 3u);
        for (std::size_t i = 0; i < sent.size(); ++i) {
            EXPECT_EQ(sent[i].frame, kCountRequest);
            // On the first pass at or after each window's end.
            EXPECT_GE(sent[i].at - (i == 0 ? 1000 : sent[i - 1].at), c.window);
            EXPECT_LT(sent[i].at - (i == 0 ? 1000 : sent[i - 1].at), c.window + 5);
        }
        EXPECT_EQ(job.Match(kCountAnswer.data(), 10), TransferJob::Reply::Answer);
        job.Answered(sent.back().at + 3);
        EXPECT_TRUE(Passes(job, sent.back().at + 5, sent.back().at + 5000).empty());
    }
}

// The give-up counts from the last answer that moved the job on: copies and
// damaged answers (asked again) do not put it off.
TEST(TransferJobTest, GivesUpTenSecondsAfterTheLastAnswerThatMovedItOn) {
    TransferJob job;
    SaveJob(job, 115200, 0);
    std::uint32_t gaveUp = 0;
    for (std::uint32_t t = 5; t <= 20000 && !gaveUp; t += 5) {
        if (t % 1000 == 0) job.SentAgain(t);  // a damaged answer, asked again
        if (job.Pass(t).what == Step::GaveUp) gaveUp = t;
    }
    EXPECT_EQ(gaveUp, 10005u);
    // Each copy counted, the watch's and the damaged answers' alike: a short
    // acknowledgement may answer any of them.
    TransferJob counted;
    SaveJob(counted, 115200, 0);
    counted.SentAgain(100);
    EXPECT_EQ(Passes(counted, 105, 100 + 252 + 4).size(), 1u);
    EXPECT_EQ(counted.Copies(), 2);
    EXPECT_EQ(job.Pass(10010).what, Step::Nothing);
}

// An answer is taken once: a copy's answer after it, an answer to another
// block, or one of another model is not the job's to take.
TEST(TransferJobTest, TakesEachAnswerOnceAndOnlyFromItsModel) {
    TransferJob job;
    SaveJob(job, 115200);
    const Bytes read{0xFA, 0x08, 0x81, 0xA7, 0x01, 0x00, 0x01, 0x2A};
    EXPECT_EQ(job.Match(kCountAnswer.data(), 10), TransferJob::Reply::Answer);
    job.Answered(1010);
    EXPECT_EQ(job.Match(kCountAnswer.data(), 10), TransferJob::Reply::NotAsked) << "the count again";
    job.Sent(1010, read.data(), 8, {0x81, 1, 1}, 527);
    EXPECT_EQ(job.Match(kCountAnswer.data(), 10), TransferJob::Reply::NotAsked);
    EXPECT_EQ(job.Match(BlockAnswer(0xA7, 1, 2).data(), 527), TransferJob::Reply::NotAsked);
    EXPECT_EQ(job.Match(BlockAnswer(0xA7, 2, 1).data(), 527), TransferJob::Reply::NotAsked);
    EXPECT_EQ(job.Match(BlockAnswer(0xA8, 1, 1).data(), 527), TransferJob::Reply::OtherModel);
    EXPECT_EQ(job.Match(BlockAnswer(0xA7, 1, 1).data(), 527), TransferJob::Reply::Answer);
    job.Answered(1060);
    EXPECT_EQ(job.Match(BlockAnswer(0xA7, 1, 1).data(), 527), TransferJob::Reply::NotAsked) << "block 1 again";

    // A load's acknowledgements: the long form names the block, the short
    // form the kind alone.
    Bytes record(72, 0);
    record[4] = 2;
    record[6] = 3;
    job.Sent(1100, record.data(), 72, {0xC7, 2, 3}, 10);
    EXPECT_EQ(job.Match(Bytes{0xFD, 0x0A, 0xC7, 0xA7, 2, 0, 3, 0, 0, 0}.data(), 10), TransferJob::Reply::Answer);
    EXPECT_EQ(job.Match(Bytes{0xFD, 0x0A, 0xC7, 0xA7, 2, 0, 2, 0, 0, 0}.data(), 10), TransferJob::Reply::NotAsked);
    EXPECT_EQ(job.Match(Bytes{0xFD, 0x08, 0xC7, 0xA7, 2, 0, 0, 0}.data(), 8), TransferJob::Reply::Answer);
    EXPECT_EQ(job.Match(Bytes{0xFD, 0x08, 0xC7, 0xA7, 1, 0, 0, 0}.data(), 8), TransferJob::Reply::NotAsked);
}

// A controller that answers every request late: a save of ten blocks, each
// request answered `ms` after it went (the controller answers one at a time,
// so a copy's answer waits behind the one before). The job asks each
// request at most once more per answer window, and ends whole.
TEST(TransferJobTest, ASlowControllerIsAskedAtMostOnceMorePerWindow) {
    for (int ms : {2, 150, 300, 600}) {
        for (bool network : {false, true}) {
            SCOPED_TRACE(std::to_string(ms) + (network ? " ms, network" : " ms, serial"));
            const int rate = network ? 0 : 115200;
            TransferJob job;
            // The start's answer took as long as every other.
            job.Start(0, true, 0xA7, 0xA6, network ? 0 : 9600, rate);
            ASSERT_TRUE(job.TakeSpeedStart(static_cast<std::uint32_t>(ms + (network ? 0 : 42))));
            std::uint32_t t = static_cast<std::uint32_t>(ms + 50);
            int block = 1, sends = 0, copies = 0;
            // The controller's queue: when it is free, and the answers due.
            std::uint32_t busyUntil = t;
            std::vector<std::pair<std::uint32_t, int>> due;  // (time, block)
            auto hear = [&](int b) {
                ++sends;
                busyUntil = std::max(busyUntil, t) + static_cast<std::uint32_t>(ms + (network ? 0 : 47));
                due.push_back({busyUntil, b});
            };
            auto ask = [&] {
                const Bytes read{0xFA, 0x08, 0x81, 0xA7, 0x01, 0x00, static_cast<std::uint8_t>(block), 0};
                job.Sent(t, read.data(), 8, {0x81, 1, block}, 527);
                hear(block);
            };
            ask();
            for (; block <= 10 && t < 120000; t += 5) {
                for (auto it = due.begin(); it != due.end();) {
                    if (it->first > t) {
                        ++it;
                        continue;
                    }
                    const Bytes answer = BlockAnswer(0xA7, 1, it->second);
                    it = due.erase(it);
                    if (job.Match(answer.data(), 527) != TransferJob::Reply::Answer) continue;
                    job.Answered(t);
                    if (++block <= 10) ask();
                    break;
                }
                const Step s = job.Pass(t);
                ASSERT_NE(s.what, Step::GaveUp);
                if (s.what == Step::SendAgain) {
                    ++copies;
                    hear(block);
                }
            }
            EXPECT_EQ(block, 11) << "the save never ended";
            // Answered within its window, a request is asked once.
            if (ms <= 300) {
                EXPECT_EQ(copies, 0);
            }
            EXPECT_LE(copies, 10);
            EXPECT_EQ(sends, 10 + copies);
        }
    }
}

// The start's and the end's speed requests: one watch, two orders. A copy
// goes once the window of the send before has passed, and only then at
// another speed; the sixth unanswered send gives up.
TEST(SpeedWatchTest, ChangesSpeedOnlyWhenAWindowHasPassed) {
    struct Case {
        SpeedWatch::Order order;
        std::vector<int> rates;  // of the copies
    };
    const Case cases[] = {
        {SpeedWatch::Order::Alternate, {115200, 9600, 115200, 9600, 115200}},
        {SpeedWatch::Order::JobSpeedFirst, {115200, 115200, 9600, 9600, 9600}},
    };
    for (const Case& c : cases) {
        SpeedWatch w;
        w.Asked(0, 0x96, c.order, 9600, 115200, 0);
        std::vector<int> rates;
        std::vector<std::uint32_t> at;
        std::uint32_t gaveUp = 0;
        for (std::uint32_t t = 5; t < 10000 && !gaveUp; t += 5) {
            const SpeedWatch::Step s = w.Pass(t);
            if (s.step == RequestWatch::Step::AskAgain) {
                rates.push_back(s.rate);
                at.push_back(t);
            }
            if (s.step == RequestWatch::Step::GiveUp) gaveUp = t;
        }
        EXPECT_EQ(rates, c.rates);
        // Each copy's window is its own speed's: 20 + 20 bytes and 300 ms.
        for (std::size_t i = 1; i < at.size(); ++i)
            EXPECT_GE(at[i] - at[i - 1], static_cast<std::uint32_t>(rates[i - 1] == 9600 ? 342 : 302));
        EXPECT_GT(gaveUp, at.back());
        EXPECT_FALSE(w.Waiting());
    }
    // Answered: taken once, and no copy after.
    SpeedWatch w;
    w.Asked(0, 0xA6, SpeedWatch::Order::Alternate, 9600, 115200, 0);
    EXPECT_EQ(w.Take(30), 30);
    EXPECT_EQ(w.Take(40), -1);
    EXPECT_EQ(w.Pass(1000).step, RequestWatch::Step::Wait);
}

// A short-acknowledgement load's held record goes when the answers it waits
// for came, or when none came for the hold's time, and is watched from then.
TEST(TransferJobTest, AHeldRecordGoesWhenItsAnswersCameOrTheHoldIsOver) {
    Bytes record(72, 0x11);
    for (bool answered : {true, false}) {
        SCOPED_TRACE(answered);
        TransferJob job;
        job.Start(0, false, 0xA7, 0xA3, 9600, 38400);
        job.TakeSpeedStart(10);
        job.Hold(100, record.data(), 72, {0xC7, 1, 2}, 10, 300, 2);
        EXPECT_TRUE(Passes(job, 105, 395).empty());
        if (answered) {
            EXPECT_FALSE(job.HeldAnswer(200));
            EXPECT_TRUE(job.HeldAnswer(250));
            EXPECT_EQ(job.ReleaseHeld(250), record);
            EXPECT_FALSE(job.Holding());
            continue;
        }
        const auto sent = Passes(job, 400, 400);
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].frame, record);
        // Now watched as any record: asked again once its window passed.
        EXPECT_EQ(Passes(job, 405, 400 + 300 + 19 + 3 + 5).size(), 1u);
    }
}

}  // namespace
