// Text out on POSIX: the bytes as they are, but spelled in ASCII for a
// terminal whose locale shows only ASCII.
#include <errno.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <string>

#include "process/process_layer.h"
#include "text/ascii.h"
#include "text/console.h"

namespace text {
namespace {

bool output_failed = false;

bool write_all(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t written = write(fd, text.data(), text.size());  // -1: errno
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    text.remove_prefix(static_cast<size_t>(written));
  }
  return true;
}

bool locale_shows_utf8() {
  return shows_blocks(false, getenv("LC_ALL"), getenv("LC_CTYPE"),
                      getenv("LANG"));
}

// A file or a pipe gets the UTF-8 bytes, whatever the locale: they are the
// reader's to decode.
std::string shown_on(int fd, std::string_view text) {
  // isatty: 0 when not a terminal (errno ENOTTY), or for a bad descriptor.
  const bool ascii_terminal = isatty(fd) == 1 && !locale_shows_utf8();
  return ascii_terminal ? ascii_from_utf8(text) : std::string(text);
}

}  // namespace

bool write_out(std::string_view text) {
  const std::string shown = shown_on(STDOUT_FILENO, text);
  // The process's own write, which knows a standard output closed at start
  // (the null device stands in its place since).
  const bool written = process::write_stdout(shown.data(), shown.size()).ok;
  if (!written) output_failed = true;
  return written;
}

bool output_lost() { return output_failed; }

void write_err(std::string_view text) {
  write_all(STDERR_FILENO, shown_on(STDERR_FILENO, text));
}

OutTerminal out_terminal() {
  OutTerminal out;
  // 0 when not a terminal (errno ENOTTY), or for a bad descriptor.
  out.terminal = isatty(STDOUT_FILENO) == 1;
  if (!out.terminal) return out;
  out.blocks = locale_shows_utf8();
  winsize size = {};
  // -1 on failure (a terminal that keeps no size): the width stays unknown.
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0) out.columns = size.ws_col;
  return out;
}

}  // namespace text
