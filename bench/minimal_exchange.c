/* The least a program can do for one reading: open the port, set it raw,
   send the request byte, wait for 5 bytes (1 s at most), print them. The
   yardstick for the driver's own cost. With the argument "reopen" it first
   opens, sets and closes the port once more, as the driver's run does before
   its reading's close and reopen: the share of the driver's cost that its
   open sequence, not its code, makes. */
#include <fcntl.h>
#include <poll.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <termios.h>
#include <unistd.h>

static int open_raw(const char* path) {
  int fd = open(path, O_RDWR | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return fd;
  struct termios line;
  if (tcgetattr(fd, &line) == 0) {
    cfmakeraw(&line);
    cfsetispeed(&line, B9600);
    cfsetospeed(&line, B9600);
    tcsetattr(fd, TCSANOW, &line);
  }
  return fd;
}

int main(int argc, char** argv) {
  const char* path = getenv("COM1");
  if (path == NULL) path = "/dev/ttyS0";
  if (argc > 1 && strcmp(argv[1], "reopen") == 0) {
    int first = open_raw(path);
    if (first >= 0) close(first);
  }
  int fd = open_raw(path);
  if (fd < 0) return 1;
  if (write(fd, " ", 1) != 1) return 1;
  unsigned char reply[5];
  size_t got = 0;
  while (got < sizeof reply) {
    struct pollfd ready = {fd, POLLIN, 0};
    if (poll(&ready, 1, 1000) <= 0) break;
    ssize_t n = read(fd, reply + got, sizeof reply - got);
    if (n <= 0) break;
    got += (size_t)n;
  }
  close(fd);
  printf("%zu\r\n", got);
  return 0;
}
