// A reading that heard nothing: a silent meter, or one that answers later
// than the listening, told by the real judgement over a recorded line.
#include <gtest/gtest.h>

#include <string>

#include "diagnosis/cause.h"
#include "meter/reply_meaning.h"
#include "readings/log_status.h"
#include "tests/common/line_schedule.h"

namespace diagnosis {
namespace {

using meter::Asking;
using meter::interpret_reply;
using meter::LineSchedule;
using meter::Listening;
using readings::Cause;

const std::string kGood("\x00\x01\x13\xCB\x00", 5);

TEST(SilentOrLate, OnlyRepliesThatCameAfterADelayMakeASilentReadingLate) {
  struct Case {
    const char* what;
    LineSchedule line;
    size_t carried;  // events handed on from the reading before
    bool clean_start;
    Cause cause;
  };
  const Case cases[] = {
      // A watch's reading whose request was asked again at once, and
      // answered at once, hands that request and its reply on; the next
      // reading hears nothing.
      {"silent after a reading's request asked again at once",
       LineSchedule()
           .ask(151, kGood, {1, 2, 3, 4, 5}, 6, Asking::earlier)
           .close(57)
           .open(757)
           .listened(Listening::before, 757, 827)
           .ask(980, "", {}, 1000)
           .listened(Listening::late, 1000, 4000)
           .close(4000),
       8, true, Cause::no_reply},
      // A meter 4.6 s late, after another program's run: a frame first that
      // answers that run, the replies to the reading's first two requests
      // as the line goes quiet, and the request asked on the quiet line
      // hears nothing.
      {"replies to the earlier requests 4.6 s late",
       LineSchedule()
           .open(0)
           .listened(Listening::before, 0, 470)
           .ask(470, kGood, {30, 31, 32, 33, 34}, 34)
           .listened(Listening::after, 34, 84)
           .ask(580, "", {}, 1000, Asking::at_once)
           .listened(Listening::late, 1000, 4000)
           .bytes(kGood, {4524, 4525, 4526, 4527, 4528})
           .bytes(kGood, {9128, 9129, 9130, 9131, 9132})
           .listened(Listening::quiet, 4000, 13132)
           .ask(13715, "", {}, 1000, Asking::again)
           .listened(Listening::late, 1000, 4000)
           .close(4000),
       0, false, Cause::late},
  };
  for (const Case& c : cases) {
    meter::TimedReply reply = c.line.reply(c.clean_start);
    reply.carried = c.carried;
    EXPECT_TRUE(reply.judged.unanswered) << c.what;
    EXPECT_EQ(reading_cause(reply, interpret_reply(""), false), c.cause)
        << c.what;
  }
}

}  // namespace
}  // namespace diagnosis
