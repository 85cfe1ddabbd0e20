// tes2730-sim: a virtual TES 2730 meter on a pseudo-terminal.
//
// It answers each request byte as its options shape the reply, and keeps a
// record on its standard output: each byte received, each byte sent, and
// each open and close of its terminal by the other side, all on one
// monotonic clock (sim/record.h).
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <deque>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "cli/arguments.h"
#include "cli/errors.h"
#include "meter/protocol.h"
#include "process/error_name.h"
#include "process/exit_status.h"
#include "process/process_layer.h"
#include "process/session.h"
#include "sim/line_pace.h"
#include "sim/record.h"
#include "sim/replay.h"
#include "sim/replay_file.h"
#include "sim/sim_options.h"
#include "sim/sim_texts.h"
#include "sim/terminal.h"
#include "text/language.h"
#include "text/visible.h"

namespace {

namespace terminal = sim::terminal;
using process::ExitStatus;
using process::status_code;

// The byte the meter answers, as the driver sends it.
constexpr unsigned char kRequestByte =
    static_cast<unsigned char>(meter::kRequest[0]);

// The meter's state between the waits: bytes received and not yet acted
// on, and the bytes to send once the terminal has been open a while.
struct Line {
  std::deque<unsigned char> received;
  int opens = 0;  // the other side's opens not closed yet
  long opens_in_all = 0;
  bool opened_since_request = false;  // a replay's next row is due
  std::string on_open;
  int on_open_delay_ms = 0;
  int on_open_gap_ms = 0;  // between its bytes, as between a reply's
  // When they go: that long after the last open, while the terminal stays
  // open, so that a program that opens, closes and opens again (a check,
  // then its exchange) gets them on the open that lasts, however slowly
  // it starts; -1 while the terminal is closed.
  double on_open_due = -1;
  long flood_bytes = 0;  // sent since the flood's last line
  double flood_line_at = 0;
  bool flood_full = false;  // the terminal took less than was due
  bool echo = false;        // each byte received goes back at once
  sim::LinePace pace;
};

Line line;

// How long, after the meter hung up, it goes on recording the other side
// before it exits.
constexpr int kHangupWatchMs = 10000;

void record(std::string_view what) {
  fputs(sim::record_line(what, terminal::now_ms()).c_str(), stdout);
  fflush(stdout);
}

// Writes the bytes the terminal takes now, all of them unless it is full.
void send_now(const std::string& bytes) {
  size_t at = 0;
  while (at < bytes.size()) {
    const long written =
        terminal::write_some(bytes.data() + at, bytes.size() - at);
    if (written <= 0) return;
    at += static_cast<size_t>(written);
  }
}

// How a write of bytes ended.
enum class Went {
  all,      // every byte went out
  stopped,  // the meter was told to stop before they had
  gone,     // the line is gone, or is to hang up (--hangup-after)
};

void send_on_open();
Went send(const std::string& bytes, std::string_view kind, bool each_byte,
          double ready_ms);

// Takes what the other side did while waiting until deadline_ms (negative:
// until something comes), and sends the bytes due after an open; true when
// the terminal has room to write.
bool take_arrivals(double deadline_ms, bool want_write) {
  if (line.on_open_due >= 0 &&
      (deadline_ms < 0 || line.on_open_due < deadline_ms)) {
    deadline_ms = line.on_open_due;
  }
  bool writable = false;
  for (const terminal::Arrival& arrival :
       terminal::wait_until(deadline_ms, want_write, writable)) {
    if (arrival.kind == terminal::Arrival::opened) {
      record(sim::after_text("open", arrival.after_ms));
      ++line.opens;
      ++line.opens_in_all;
      line.opened_since_request = true;
      if (!line.on_open.empty()) {
        line.on_open_due = terminal::now_ms() + line.on_open_delay_ms;
      }
    } else if (arrival.kind == terminal::Arrival::mark) {
      // Outside text: only its plain characters go into the record.
      std::string word;
      for (const char c : arrival.text) {
        if (c > ' ' && c <= '~') word += c;
      }
      record(word.empty() ? "mark" : "mark " + word);
    } else if (arrival.kind == terminal::Arrival::closed) {
      record(sim::after_text("close", arrival.after_ms));
      // A close of the watch's merging two opens into one keeps it at 0.
      if (line.opens > 0) --line.opens;
      if (line.opens == 0) line.on_open_due = -1;
    } else {
      char text[16];
      snprintf(text, sizeof text,
               arrival.value == kRequestByte ? "request %02X" : "byte %02X",
               arrival.value);
      record(text);
      line.received.push_back(arrival.value);
      if (line.echo) {
        // As a loopback plug or a half-duplex adapter hears it: at once,
        // whatever the meter is doing.
        const std::string back(1, static_cast<char>(arrival.value));
        send_now(back);
        record(sim::bytes_text("echo", back));
      }
    }
  }
  if (line.on_open_due >= 0 && terminal::now_ms() >= line.on_open_due) {
    send_on_open();
  }
  return writable;
}

// A replayed row's reply is for the open that asked for it, the opens in
// all then (its owner; -1 for a reply that is not a row's): once another
// open has come, what is left of it is for neither that open nor the next.
bool superseded(long owner) { return owner >= 0 && line.opens_in_all != owner; }

// Waits until end_ms on the meter's clock, recording what comes meanwhile;
// less once the owner is superseded.
void sleep_until(double end_ms, long owner = -1) {
  while (terminal::now_ms() < end_ms && !process::session::stop_requested() &&
         !superseded(owner)) {
    take_arrivals(end_ms, false);
  }
}

// Waits ms milliseconds, recording what comes meanwhile.
void sleep_ms(int ms) { sleep_until(terminal::now_ms() + ms); }

// When the last byte sent went: when it reached the other side of a paced
// line, or now.
double last_sent_ms() {
  return line.pace.paced ? line.pace.free_ms : terminal::now_ms();
}

// The bytes due after an open, once: at once, or a byte at a time with the
// meter's gap between them, as a late reply of a slow meter comes.
void send_on_open() {
  const std::string bytes = line.on_open;
  const long opens_before = line.opens_in_all;
  line.on_open.clear();
  line.on_open_due = -1;
  if (line.on_open_gap_ms <= 0) {
    send(bytes, "on-open", false, terminal::now_ms());
    return;
  }
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (i > 0) sleep_until(last_sent_ms() + line.on_open_gap_ms);
    // A close meanwhile ends them, as one before they were due drops them:
    // they are never the next program's.
    if (line.opens == 0 || line.opens_in_all != opens_before) break;
    send(bytes.substr(i, 1), "on-open", false, terminal::now_ms());
  }
}

// Writes the bytes, the first ready at ready_ms, each once the line's
// pace has brought it to the other side, recording each write as `kind`
// (one line a byte for a reply, and on a paced line).
Went send(const std::string& bytes, std::string_view kind, bool each_byte,
          double ready_ms) {
  const bool paced = line.pace.paced;
  size_t at = 0;
  bool due = !paced;  // the byte at `at` has reached the other side
  while (at < bytes.size()) {
    if (process::session::stop_requested()) return Went::stopped;
    if (!due) {
      // The deadline is the line's, not the wake-up's: a late wake-up
      // moves no later byte later.
      sleep_until(sim::byte_lands(line.pace, ready_ms));
      due = true;
      continue;
    }
    const size_t size = each_byte || paced ? 1 : bytes.size() - at;
    const long written = terminal::write_some(bytes.data() + at, size);
    if (written < 0) return Went::gone;
    if (written == 0) {
      // A full terminal holds the line up: the next bytes follow from
      // when it took this one.
      take_arrivals(terminal::now_ms() + 100, true);
      if (paced) line.pace.free_ms = terminal::now_ms();
      continue;
    }
    record(sim::bytes_text(kind, std::string_view(bytes).substr(
                                     at, static_cast<size_t>(written))));
    at += static_cast<size_t>(written);
    due = !paced;
  }
  return Went::all;
}

// Bytes sent in all, replies, extras and floods alike, for --hangup-after.
long bytes_sent = 0;

// How many of `count` more bytes may go out before the line hangs up.
size_t bytes_allowed(const sim::Faults& faults, size_t count) {
  if (faults.hangup_after < 0) return count;
  const long left = faults.hangup_after - bytes_sent;
  return left <= 0 ? 0 : std::min(count, static_cast<size_t>(left));
}

// Sends the bytes as send() does, counted; gone where a byte past the N of
// --hangup-after would go.
Went send_counted(const sim::Faults& faults, const std::string& bytes,
                  std::string_view kind, bool each_byte, double ready_ms) {
  const size_t allowed = bytes_allowed(faults, bytes.size());
  const Went went = send(bytes.substr(0, allowed), kind, each_byte, ready_ms);
  if (went != Went::all) return went;
  bytes_sent += static_cast<long>(allowed);
  return allowed == bytes.size() ? Went::all : Went::gone;
}

// Whether the rest of the owner's reply, `left` bytes, is to be dropped,
// as its open has been followed by another: said in the record.
bool dropped(long owner, size_t left) {
  if (owner < 0) return false;
  take_arrivals(terminal::now_ms(), false);  // an open that came just now
  if (!superseded(owner)) return false;
  record("dropped " + std::to_string(left));
  return true;
}

// Sends the reply as its faults shape it, to its owner's open alone when it
// has one; false once the line is closed.
bool answer(const sim::Answer& answer, long owner) {
  const sim::Faults& faults = answer.faults;
  if (faults.silent) return true;
  // Each wait from when the last byte went, so that none drifts.
  double ready = terminal::now_ms() + faults.delay_ms;
  Went went = Went::all;
  for (size_t i = 0; i < answer.reply.size() && went == Went::all; ++i) {
    if (i > 0) ready = last_sent_ms() + faults.gap_ms;
    sleep_until(ready, owner);
    if (dropped(owner, answer.reply.size() - i + faults.extra.size())) {
      return true;
    }
    went =
        send_counted(faults, answer.reply.substr(i, 1), "reply", true, ready);
  }
  if (went == Went::all && dropped(owner, faults.extra.size())) return true;
  if (went == Went::all) {
    went =
        send_counted(faults, faults.extra, "extra", false, terminal::now_ms());
  }
  // Tells a watcher that the reply is all out, late or not: never for one
  // that a stop cut short or kept back.
  if (went == Went::all) {
    record("sent " + std::to_string(answer.reply.size() + faults.extra.size()));
  }
  return went != Went::gone;
}

void record_flood(bool ending) {
  if (line.flood_bytes == 0) return;
  const double now = terminal::now_ms();
  if (!ending && now - line.flood_line_at < sim::kFloodLineMs) return;
  record("flood " + std::to_string(line.flood_bytes));
  line.flood_bytes = 0;
  line.flood_line_at = now;
}

// The bytes of a flood, sent without stop: the reply over and over (a zero
// byte when the reply is empty), each write going on where the last ended
// so that the frames stay whole. On a paced line, the bytes that its pace
// has brought to the other side since the last. False once the line is
// closed.
bool flood_some(const sim::Answer& flood, size_t& next) {
  const std::string bytes =
      flood.reply.empty() ? std::string(1, '\0') : flood.reply;
  const double now = terminal::now_ms();
  const size_t due =
      line.pace.paced ? sim::bytes_landed(line.pace.free_ms, now, 64) : 64;
  if (due == 0) return true;
  std::string chunk;
  for (size_t i = 0; i < due; ++i) chunk += bytes[(next + i) % bytes.size()];
  chunk.resize(bytes_allowed(flood.faults, chunk.size()));
  if (chunk.empty()) return false;  // the hang-up is due
  const long written = terminal::write_some(chunk.data(), chunk.size());
  if (written < 0) return false;
  // A full terminal holds the line up: the flood goes on from when it
  // has room again, not with the bytes it could not take.
  line.flood_full = static_cast<size_t>(written) < chunk.size();
  line.pace.free_ms += static_cast<double>(written) * sim::kByteMs;
  bytes_sent += written;
  next = (next + static_cast<size_t>(written)) % bytes.size();
  line.flood_bytes += written;
  record_flood(false);
  return true;
}

// Waits, a second at most, until the other side has read every byte sent:
// a hang-up throws away what it has not read, and a host must see all N.
// The count stays at 0 a while, as written bytes reach it a moment late.
void wait_until_read() {
  int quiet_ms = 0;
  for (int waited = 0;
       waited < 1000 && quiet_ms < 30 && !process::session::stop_requested();
       waited += 5) {
    quiet_ms = terminal::unread() > 0 ? 0 : quiet_ms + 5;
    sleep_ms(5);
  }
}

// Help and version: 0, or the status of output that could not be written
// (a full device, a closed pipe).
int say(const std::string& text) {
  fputs(text.c_str(), stdout);
  // fflush returns EOF on failure; ferror keeps an earlier one.
  const bool failed = fflush(stdout) != 0 || ferror(stdout) != 0;
  return failed ? status_code(ExitStatus::output_lost) : 0;
}

// A failed step of the start, said on the error output: status 1.
int fail(text::Language language, std::string_view what, int number) {
  fputs(cli::error_line(sim::kProgram.name, language,
                        {what, terminal::error_text(number)})
            .c_str(),
        stderr);
  return status_code(ExitStatus::not_opened);
}

// The log of --replay, when there is one.
sim::ReplayFile replay_file;

// Opens the log of --replay and tallies its rows, telling on the error
// output those it answers by silence: 0, or the status of a log that could
// not be read or of a file that holds none.
int read_replay(const sim::Options& options, text::Language language) {
  if (options.replay_path.empty()) return 0;
  const std::string shown = "--replay " + text::visible(options.replay_path);
  sim::ReplayTally tally;
  int error = replay_file.open(options.replay_path);
  if (error == 0) error = replay_file.tally(tally);
  if (error != 0) return fail(language, shown, error);
  if (!tally.holds_log()) {
    fputs(cli::error_line(sim::kProgram.name, language,
                          {shown, sim::no_log_text(language)})
              .c_str(),
          stderr);
    return status_code(ExitStatus::usage);
  }
  fputs(sim::unplayed_report(tally, shown, language).c_str(), stderr);
  fflush(stderr);
  return 0;
}

// The --link to the terminal, when asked for: 0, or the status of a link
// that could not be made.
int make_link(const sim::Options& options, text::Language language) {
  if (options.link.empty()) return 0;
  const std::string shown = "--link " + text::visible(options.link);
  int error = 0;
  switch (terminal::make_link(options.link, error)) {
    case terminal::LinkOutcome::made: return 0;
    case terminal::LinkOutcome::not_a_link:
      fputs(cli::error_line(sim::kProgram.name, language,
                            {shown, sim::link_refused_text(language)})
                .c_str(),
            stderr);
      return status_code(ExitStatus::usage);
    case terminal::LinkOutcome::not_replaced:
      fputs(cli::error_line(
                sim::kProgram.name, language,
                {shown, sim::link_not_replaced_text(
                            language,
                            process::error_name(static_cast<uint32_t>(error)))})
                .c_str(),
            stderr);
      return status_code(ExitStatus::not_opened);
    case terminal::LinkOutcome::failed: return fail(language, shown, error);
  }
  return status_code(ExitStatus::not_opened);
}

// The reply to the next request: the replay's row of this open (`row`,
// kept for the open's later requests), or what the options shape for the
// request's number.
sim::Answer next_reply(const sim::Options& options, sim::Answer& row,
                       long& requests) {
  if (options.replay_path.empty()) return sim::answer_for(options, requests++);
  // One row per open that asks: a driver's run, a watch's reading, with
  // every request it sends; past the log's end, silence.
  if (line.opened_since_request) {
    const std::optional<sim::RowPlay> play = replay_file.next_row();
    row = play ? play->answer : sim::Answer{};
    row.faults.silent = row.faults.silent || !play;
  }
  line.opened_since_request = false;
  ++requests;
  return row;
}

// Answers each request until told to stop or until a fault hangs up: false
// then, as the line is to be hung up.
bool serve(const sim::Options& options) {
  line.on_open = options.on_open;
  line.on_open_delay_ms = options.on_open_delay_ms;
  line.on_open_gap_ms = options.faults.gap_ms;
  line.echo = options.echo;
  line.pace.paced = options.paced;
  bool line_open = true;
  long requests = 0;
  sim::Answer row;  // the replay's row of the open that asks
  row.faults.silent = true;
  sim::Answer flood;  // the reply being flooded, while a flood goes on
  bool flooding = false;
  long flood_owner = -1;
  size_t flood_next = 0;
  while (!process::session::stop_requested() && line_open) {
    if (line.received.empty()) {
      // A paced flood's next byte is due when the line has sent the last;
      // an unpaced one, or one the terminal held up, goes when there is
      // room.
      const bool on_pace = flooding && line.pace.paced && !line.flood_full;
      const double next_due = line.pace.free_ms + sim::kByteMs;
      const bool writable =
          take_arrivals(on_pace ? next_due : -1, flooding && !on_pace);
      // A replayed row's flood ends with its open, as its reply would.
      if (flooding && superseded(flood_owner)) {
        record_flood(true);
        flooding = false;
        continue;
      }
      if (flooding && !on_pace && writable && line.pace.paced) {
        line.flood_full = false;
        line.pace.free_ms = terminal::now_ms();
      } else if (on_pace ? terminal::now_ms() >= next_due
                         : flooding && writable) {
        line_open = flood_some(flood, flood_next);
      }
      continue;
    }
    const unsigned char byte = line.received.front();
    line.received.pop_front();
    if (byte != kRequestByte) continue;
    const sim::Answer reply = next_reply(options, row, requests);
    const long owner = options.replay_path.empty() ? -1 : line.opens_in_all;
    // A flood goes on through the faulty requests and ends with the first
    // request that is not.
    const bool was_flooding = flooding;
    flooding = reply.faults.flood && !reply.faults.silent;
    if (was_flooding && !flooding) record_flood(true);
    if (flooding) {
      if (flood.reply != reply.reply) flood_next = 0;
      flood = reply;
      if (!was_flooding) {
        line.pace.free_ms = std::max(line.pace.free_ms, terminal::now_ms());
      }
      flood_owner = owner;
      continue;
    }
    line_open = answer(reply, owner);
  }
  if (flooding) record_flood(true);
  return line_open;
}

// Hangs up once every byte is read, and records the other side until it
// closes.
void hang_up_and_watch() {
  wait_until_read();
  record("hangup");
  terminal::hang_up();
  // The other side's close ends the record, so that a test sees how long
  // it took to give up on the line; a side that never closes is not
  // waited for long.
  const double end = terminal::now_ms() + kHangupWatchMs;
  while (line.opens > 0 && terminal::now_ms() < end &&
         !process::session::stop_requested()) {
    take_arrivals(end, false);
  }
}

}  // namespace

int main(int argc, char** argv) {
  // Else the pseudo-terminal could open as a closed standard output, and
  // the meter would answer with its own log.
  process::fill_closed_standard_descriptors();
  // A closed pipe is a write that fails, told by the status, not the end.
  process::start_up();
  const std::vector<std::string> args = cli::arguments(argc, argv);
  const text::Language language =
      cli::language_option(sim::kProgram, args).value_or(text::user_language());
  const auto parsed = sim::parse_options(args);
  if (const auto* error = std::get_if<cli::Error>(&parsed)) {
    fputs(cli::usage_error(sim::kProgram, *error, language).c_str(), stderr);
    return status_code(ExitStatus::usage);
  }
  const sim::Options& options = std::get<sim::Options>(parsed);
  if (options.mode == sim::Mode::help) return say(sim::usage(language));
  if (options.mode == sim::Mode::version) {
    return say(std::string("tes2730-sim " TES2730_VERSION "\n"));
  }
  if (const int status = read_replay(options, language)) return status;
  terminal::Failure failure;
  if (!terminal::open_terminal(failure)) {
    return fail(language, text::visible(failure.what), failure.error);
  }
  // Before the link exists, so that no ending signal can leave it behind:
  // the link would lead the driver to whatever terminal gets the same
  // number next.
  process::session::start_up(process::session::Stops::every_ending_signal);
  if (const int status = make_link(options, language)) return status;

  printf("%s\n", terminal::slave_path().c_str());
  fflush(stdout);
  if (!serve(options)) hang_up_and_watch();

  terminal::close_terminal();
  if (!options.link.empty()) terminal::remove_link_if_ours(options.link);
  return 0;
}
