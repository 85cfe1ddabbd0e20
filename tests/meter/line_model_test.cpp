// A model of the line, written apart from the judgement: a meter that
// answers requests in order, one at a time, each after its delay; other
// programs' driver runs before the probe and between a watch's readings;
// stray frames, extra frames, echoes, hang-ups and cut replies. The probe's
// own exchange steps run on it, and the judgement of each reading is held
// to what the model knows: never a frame of another request taken as the
// reading's own, every delay given within 50 ms of the meter's, none past
// the listening.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "diagnosis/cause.h"
#include "meter/line_judgement.h"
#include "meter/protocol.h"
#include "meter/reply_decoder.h"
#include "meter/reply_encoder.h"
#include "meter/timed_exchange.h"
#include "readings/log_status.h"

namespace meter {
namespace {

// Thousands of schedules from a fixed seed, in every build.
constexpr int kSchedules = 4000;

// Frames that answer no request carry counts from here on.
constexpr unsigned kStrayCount = 1990;

struct Sent {
  int64_t at = 0;
  char value = 0;
};

// What the model's meter is like, drawn for each schedule.
struct MeterKind {
  int64_t delay_ms = 0;
  int slow_first = 0;  // the first requests of its life take slow_ms
  int64_t slow_ms = 0;
  bool silent = false;
  int cut = 5;  // bytes of each reply
  bool extra = false;
  bool echo = false;
  int64_t hang_up_at = -1;
};

// The line: the meter, the port and who holds it. Time runs only as the
// programs on it wait.
class ModelLine {
 public:
  ModelLine(const MeterKind& kind, std::mt19937& random)
      : kind_(kind), random_(random) {}

  int64_t now = 0;

  // A request reaches the meter at `at`; `id` names its request, 0 for one
  // of another program. Returns the delay the meter takes for it.
  void request(int64_t at, unsigned id) {
    if (kind_.echo) bytes_.push_back({at, ' '});
    ++requests_;
    if (kind_.silent) return;
    const int64_t start = std::max(at, free_at_);
    const int64_t delay =
        (requests_ <= kind_.slow_first ? kind_.slow_ms : kind_.delay_ms) +
        jitter();
    truth_.push_back({id, at, start, delay});
    std::string reply = encode_reply(0x01, {false, id == 0 ? 0 : id, 1000});
    reply.resize(static_cast<size_t>(kind_.cut));
    if (kind_.extra) reply += encode_reply(0x01, {false, kStrayCount, 1000});
    int64_t t = start + delay;
    for (const char c : reply) bytes_.push_back({t++, c});
    free_at_ = t;
    std::sort(bytes_.begin(), bytes_.end(),
              [](const Sent& a, const Sent& b) { return a.at < b.at; });
  }

  void stray(int64_t at) {
    const std::string frame =
        encode_reply(0x01, {false, kStrayCount + 1, 1000});
    for (size_t i = 0; i < frame.size(); ++i)
      bytes_.push_back({at + static_cast<int64_t>(i), frame[i]});
    std::sort(bytes_.begin(), bytes_.end(),
              [](const Sent& a, const Sent& b) { return a.at < b.at; });
  }

  // The port held from `from`: what came before is lost.
  void open(int64_t from) {
    while (next_ < bytes_.size() && bytes_[next_].at < from) ++next_;
  }

  // Up to `count` bytes within `timeout_ms` from now, each stamped when it
  // is read; at once with nothing once the line has hung up.
  Received receive(uint16_t count, uint32_t timeout_ms) {
    Received got;
    got.from = now;
    const int64_t end = now + timeout_ms;
    if (hung_up()) {
      got.until = ++now;
      return got;
    }
    while (got.bytes.size() < count && next_ < bytes_.size() &&
           bytes_[next_].at <= end &&
           (kind_.hang_up_at < 0 || bytes_[next_].at < kind_.hang_up_at)) {
      got.bytes += bytes_[next_].value;
      got.at.push_back(std::max(bytes_[next_].at, got.from));
      ++next_;
    }
    if (got.bytes.size() == count) {
      now = std::max(now, got.at.back());
    } else if (kind_.hang_up_at >= 0 && kind_.hang_up_at <= end) {
      now = std::max(now, kind_.hang_up_at);
    } else {
      now = end;
    }
    got.until = now;
    return got;
  }

  bool hung_up() const {
    return kind_.hang_up_at >= 0 && now >= kind_.hang_up_at;
  }

  // A driver run of another program at `at`: its request, and the reply it
  // takes within its deadline; it lets the port go then.
  int64_t driver_run(int64_t at) {
    now = at;
    open(at);
    request(at, 0);
    receive(5, kDeadlineMs);
    return now;
  }

  // What the model knows of a request's reply.
  struct Truth {
    unsigned id;
    int64_t asked, start, delay;
  };
  const Truth* truth_of(unsigned id) const {
    for (const Truth& truth : truth_) {
      if (truth.id == id) return &truth;
    }
    return nullptr;
  }

 private:
  int64_t jitter() {
    return std::uniform_int_distribution<int64_t>(0, 15)(random_);
  }

  MeterKind kind_;
  std::mt19937& random_;
  std::vector<Sent> bytes_;
  size_t next_ = 0;
  int64_t free_at_ = 0;
  int requests_ = 0;
  std::vector<Truth> truth_;
};

// The probe's exchange steps on the model's line; each request names
// itself.
class ModelLink : public ExchangeLink {
 public:
  explicit ModelLink(ModelLine& line) : line_(line) {}
  int64_t now() override { return ++line_.now; }
  Received request() override {
    const int64_t at = ++line_.now;
    line_.request(at, ++ids);
    Received got = line_.receive(5, kDeadlineMs);
    got.from = at;
    return got;
  }
  Received receive(uint16_t count, uint32_t timeout_ms) override {
    return line_.receive(count, timeout_ms);
  }
  bool stopped() override { return false; }
  unsigned ids = 0;

 private:
  ModelLine& line_;
};

// A judgement as the model holds it to the truth: the real one, or one
// with a fault planted.
using JudgeFn = Judgement (*)(const TimedReply& reply);

Judgement real_judgement(const TimedReply& reply) { return reply.judged; }

// The first fault planted back: a whole reply in time is taken for its
// request's own when a whole frame began less than a deadline after it,
// behind another request, even when another frame came at once behind it.
Judgement second_request_bears_out(const TimedReply& reply) {
  Judgement judged = reply.judged;
  const Asked taken = line_account(reply).reply;
  if (judged.whose == Whose::own || taken.bytes.size() != kReplyBytes) {
    return judged;
  }
  const int64_t first = taken.at + taken.arrival_ms.front();
  int64_t second_request = -1;
  for (const LineEvent& event : reply.events) {
    if (event.kind == LineEventKind::request && event.at > taken.at &&
        second_request < 0) {
      second_request = event.at;
    }
  }
  for (const Frame& frame : judged.frames) {
    if (second_request >= 0 && frame.from > second_request &&
        frame.from - first < kDeadlineMs) {
      judged.whose = Whose::own;
    }
  }
  return judged;
}

// What a watch hands on to its next reading: what it has in doubt, or, the
// second fault planted back, nothing, as if its last request had been
// answered.
enum class Memory { carried, forgotten };

// The request whose reply a reading is, by the events.
unsigned reading_id(const TimedReply& reply, unsigned first_id) {
  unsigned id = first_id, reading = 0;
  for (size_t i = reply.carried; i < reply.events.size(); ++i) {
    if (reply.events[i].kind != LineEventKind::request) continue;
    ++id;
    if (for_reading(reply.events[i])) reading = id;
  }
  return reading;
}

unsigned count_of(const std::string& bytes) {
  const auto decoded = decode_reply(bytes);
  return decoded ? display_count(display_word(bytes)) : 99999;
}

// The record, for a failure's message.
std::string events_text(const TimedReply& reply) {
  std::string text = reply.clean_start ? "clean start\n" : "";
  const char* names[] = {"open",        "close",   "request",  "byte",
                         "receive_end", "hang_up", "listened", "stopped"};
  for (size_t i = 0; i < reply.events.size(); ++i) {
    const LineEvent& event = reply.events[i];
    text += (i == reply.carried ? "-- " : "   ") + std::to_string(event.at) +
            " " + names[static_cast<int>(event.kind)];
    if (event.kind == LineEventKind::byte)
      text += " " + std::to_string(event.byte);
    if (for_reading(event)) text += " reading";
    text += "\n";
  }
  return text;
}

struct Tally {
  int readings = 0;
  int own = 0;
  int wrong_own = 0;
  int wrong_figure = 0;
  int figure_beyond = 0;
  int clean_not_own = 0;
  std::string first_wrong;
};

// What the probe says of a reading, from a judgement: the cause, as every
// mode names it.
readings::Cause cause_of(TimedReply reply, const Judgement& judged) {
  reply.judged = judged;
  return diagnosis::reading_cause(
      reply, interpret_reply(line_account(reply).reply.bytes), false);
}

void hold_to_truth(const TimedReply& reply, const Judgement& judged,
                   const ModelLine& line, unsigned first_id, bool clean,
                   Tally& tally, const std::string& what) {
  const readings::Cause cause = cause_of(reply, judged);
  ++tally.readings;
  const unsigned id = reading_id(reply, first_id);
  const ModelLine::Truth* truth = line.truth_of(id);
  auto wrong = [&](const std::string& why) {
    if (!tally.first_wrong.empty()) return;
    tally.first_wrong = why + ": " + what + "\n" + events_text(reply);
  };
  if (cause == readings::Cause::ok) {
    ++tally.own;
    if (count_of(line_account(reply).reply.bytes) != id) {
      ++tally.wrong_own;
      wrong("another request's reply taken as own");
    }
  } else if (clean) {
    ++tally.clean_not_own;
    wrong("a good meter alone not read");
  }
  if (cause == readings::Cause::late && judged.delay_known) {
    // The delay given is the meter's for the reading's request.
    if (truth == nullptr || std::llabs(static_cast<long long>(judged.delay_ms) -
                                       truth->delay) > 50) {
      ++tally.wrong_figure;
      wrong("a figure of " + std::to_string(judged.delay_ms) + " ms");
    }
    if (truth != nullptr &&
        truth->start + truth->delay > truth->asked + kCoveredMs) {
      ++tally.figure_beyond;
      wrong("a figure beyond the listening");
    }
  }
}

enum class Mode { diagnosis, scan, watch };

std::string describe(const MeterKind& kind, Mode mode, int before, int during) {
  return "delay " + std::to_string(kind.delay_ms) + " slow " +
         std::to_string(kind.slow_first) + "x" + std::to_string(kind.slow_ms) +
         (kind.silent ? " silent" : "") + " cut " + std::to_string(kind.cut) +
         (kind.extra ? " extra" : "") + (kind.echo ? " echo" : "") + " hang " +
         std::to_string(kind.hang_up_at) + " mode " +
         std::to_string(static_cast<int>(mode)) + " runs " +
         std::to_string(before) + "+" + std::to_string(during);
}

// Runs the schedules of a fixed seed, judging each reading with `judge`.
Tally run_model(JudgeFn judge, Memory kept, int schedules) {
  std::mt19937 random(20270103);
  auto chance = [&random](double p) {
    return std::uniform_real_distribution<double>(0, 1)(random) < p;
  };
  auto between = [&random](int64_t low, int64_t high) {
    return std::uniform_int_distribution<int64_t>(low, high)(random);
  };
  Tally tally;
  for (int s = 0; s < schedules; ++s) {
    MeterKind kind;
    kind.delay_ms = chance(0.4) ? between(0, 20) : between(0, 12000);
    if (kind.delay_ms <= 20 && chance(0.4)) {
      kind.slow_first = static_cast<int>(between(1, 2));
      kind.slow_ms = between(300, 12000);
    }
    kind.silent = chance(0.05);
    // A reply cut short, or one followed at once by an extra frame: not
    // both, as five bytes in a row then no longer make a frame.
    if (chance(0.05)) kind.cut = static_cast<int>(between(1, 4));
    kind.extra = kind.cut == 5 && chance(0.1);
    kind.echo = chance(0.03);
    if (chance(0.05)) kind.hang_up_at = between(0, 20000);
    const Mode mode = static_cast<Mode>(between(0, 2));
    ModelLine line(kind, random);
    // Other programs' runs before the probe, one after another.
    int64_t t = 0;
    const int before = static_cast<int>(between(0, 3));
    for (int r = 0; r < before; ++r) t = line.driver_run(t + between(0, 1500));
    int64_t open_at = t + between(0, 3000);
    // A frame that answers nothing: left on the line before the probe
    // opens it, or sent as it opens.
    if (chance(0.05)) line.stray(open_at - between(0, 2000));
    if (chance(0.05)) line.stray(open_at + between(0, 50));
    ModelLine* model = &line;
    const bool clean = before == 0 && kind.delay_ms <= 20 &&
                       kind.slow_first == 0 && !kind.silent && kind.cut == 5 &&
                       !kind.extra && !kind.echo && kind.hang_up_at < 0;
    ModelLink link(*model);
    const int readings = mode == Mode::watch ? 4 : 1;
    const int64_t interval = between(0, 3) * 1000 + 500;
    LineMemory memory;
    int during = 0;
    for (int k = 0; k < readings; ++k) {
      model->now = std::max(model->now, open_at);
      model->open(model->now);
      ExchangePlan plan;
      plan.patience =
          mode == Mode::scan ? Patience::deadline_only : Patience::listen_late;
      plan.prelude = k == 0 && mode != Mode::scan ? Prelude::listen_first
                                                  : Prelude::listen_briefly;
      plan.line = memory;
      const unsigned first_id = link.ids;
      const TimedReply reply = exchange_on(link, plan);
      const Judgement judged = judge(reply);
      hold_to_truth(reply, judged, *model, first_id, clean && k == 0, tally,
                    describe(kind, mode, before, during) + " reading " +
                        std::to_string(k));
      memory =
          kept == Memory::carried ? line_after(reply) : LineMemory{{}, true};
      int64_t next = std::max(model->now + 5, open_at + interval);
      if (chance(0.3)) {
        // A driver run while the watch has let the port go.
        ++during;
        next =
            model->driver_run(model->now + between(5, 1200)) + between(0, 300);
      }
      open_at = next;
    }
  }
  return tally;
}

TEST(LineModel, NoReadingTakesAnotherRequestsReplyAndEveryFigureIsTheMeters) {
  const Tally tally = run_model(real_judgement, Memory::carried, kSchedules);
  EXPECT_EQ(tally.wrong_own, 0) << tally.first_wrong;
  EXPECT_EQ(tally.wrong_figure, 0) << tally.first_wrong;
  EXPECT_EQ(tally.figure_beyond, 0) << tally.first_wrong;
  EXPECT_EQ(tally.clean_not_own, 0) << tally.first_wrong;
  // A judgement that never says own would pass the above.
  EXPECT_GT(tally.own, tally.readings / 4)
      << tally.own << " of " << tally.readings;
}

// The model is only as good as the faults it finds: each of the two that
// the judgement mends, planted back, is caught.
TEST(LineModel, CatchesTheFaultsTheJudgementMends) {
  const Tally first =
      run_model(second_request_bears_out, Memory::carried, kSchedules);
  EXPECT_GT(first.wrong_own, 0);
  const Tally second = run_model(real_judgement, Memory::forgotten, kSchedules);
  EXPECT_GT(second.wrong_own + second.wrong_figure + second.figure_beyond, 0);
}

}  // namespace
}  // namespace meter
