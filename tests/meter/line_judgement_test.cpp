// Whose a frame is, for lines written out by hand: the free time between a
// watch's readings, and what it lets another program leave waiting.
#include "meter/line_judgement.h"

#include <gtest/gtest.h>

#include <vector>

namespace meter {
namespace {

// One step of a line: an event, or with kind byte a whole frame of five
// bytes a millisecond apart from `at`.
struct Step {
  LineEventKind kind;
  int64_t at;
  bool reading = false;  // the reading's own, else an earlier reading's
};

std::vector<LineEvent> line_of(const std::vector<Step>& steps) {
  std::vector<LineEvent> events;
  for (const Step& step : steps) {
    LineEvent event;
    event.kind = step.kind;
    event.at = step.at;
    event.asking = step.reading ? Asking::reading : Asking::earlier;
    if (step.kind != LineEventKind::byte) {
      events.push_back(event);
      continue;
    }
    for (int64_t i = 0; i < 5; ++i) {
      event.at = step.at + i;
      event.byte = static_cast<uint8_t>(0x40 + i);
      events.push_back(event);
    }
  }
  return events;
}

constexpr LineEventKind kOpen = LineEventKind::open;
constexpr LineEventKind kClose = LineEventKind::close;
constexpr LineEventKind kRequest = LineEventKind::request;
constexpr LineEventKind kFrame = LineEventKind::byte;
constexpr LineEventKind kEnd = LineEventKind::receive_end;

TEST(LineJudgement, AFreeTimeTooShortForAWholeDeadlineLeavesNothingWaiting) {
  struct Case {
    const char* what;
    bool clean_start;
    std::vector<Step> steps;
    Whose whose;
    bool reply_known;
  };
  const Case cases[] = {
      // Another program's request in 800 ms got its reply before it let
      // the port go: the frame after the request is the reading's.
      {"a free time of 800 ms after a proven reply",
       true,
       {{kClose, 100},
        {kOpen, 900},
        {kRequest, 971, true},
        {kFrame, 976},
        {kEnd, 981},
        {kClose, 1033}},
       Whose::own,
       true},
      // A program may have held the port its deadline in it, and its late
      // reply come just then.
      {"a free time of 1050 ms after a proven reply",
       true,
       {{kClose, 100},
        {kOpen, 1150},
        {kRequest, 1221, true},
        {kFrame, 1226},
        {kEnd, 1231},
        {kClose, 1283}},
       Whose::unproven,
       false},
      // The watch's last request still waited as it let the port go:
      // another program took its reply (the meter takes 4100 ms, as its
      // first reply shows) in a free time however short, and its own
      // request's reply came late in the reading, as the reading's would.
      {"a request of the watch still waiting at the close",
       true,
       {{kOpen, -4171},
        {kRequest, -4100},
        {kEnd, -3100},
        {kFrame, 0},
        {kRequest, 100},
        {kEnd, 1100},
        {kClose, 4110},
        {kOpen, 4330},
        {kRequest, 4401, true},
        {kEnd, 5401},
        {kFrame, 8305},
        {kClose, 8360}},
       Whose::none,
       false},
      {"the free time of a watch's first reading",
       false,
       {{kOpen, 900},
        {kRequest, 971, true},
        {kFrame, 976},
        {kEnd, 981},
        {kClose, 1033}},
       Whose::unproven,
       false},
  };
  for (const Case& c : cases) {
    const Judgement judged = judge_line(line_of(c.steps), c.clean_start);
    EXPECT_TRUE(judged.explained) << c.what;
    EXPECT_EQ(judged.whose, c.whose) << c.what;
    EXPECT_EQ(judged.reply_known, c.reply_known) << c.what;
  }
}

}  // namespace
}  // namespace meter
