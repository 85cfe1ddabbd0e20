/* A trivial Windows console program that writes one line: the yardstick
   for the driver's own start-up cost under Wine. */
#include <windows.h>

int main(void) {
  static const char line[] = "TES2730 en Com1:\r\n";
  DWORD written;
  WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), line, sizeof line - 1, &written, NULL);
  return 0;
}
