/* The least a program can do for one reading: open the port, set it raw,
   send the request byte, wait for 5 bytes (1 s at most), print them. The
   yardstick for the driver's own cost. */
#include <fcntl.h>
#include <poll.h>
#include <stdio.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

int main(void) {
  const char* path = getenv("COM1");
  int fd = open(path ? path : "/dev/ttyS0", O_RDWR | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return 1;
  struct termios line;
  if (tcgetattr(fd, &line) == 0) {
    cfmakeraw(&line);
    cfsetispeed(&line, B9600);
    cfsetospeed(&line, B9600);
    tcsetattr(fd, TCSANOW, &line);
  }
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
