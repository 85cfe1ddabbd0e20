// Win32 side of the process layer.
#include <windows.h>

#include <cfloat>
#include <cstring>

#include "process/floating_point.h"
#include "process/process_layer.h"

// Plain double arithmetic must be SSE2 double arithmetic, not x87 with its
// excess precision; the build selects it with -mfpmath=sse.
static_assert(FLT_EVAL_METHOD == 0, "double arithmetic must not be x87");

namespace process {

void start_up() { init_floating_point(); }

// A closed standard handle is no number a new file could take.
bool fill_closed_standard_descriptors() { return false; }

std::optional<std::string> system_command_line() {
  // The raw line, so that the caller cuts it by its own rules, not the CRT's.
  const char* line = GetCommandLineA();  // never fails
  return std::string(line ? line : "");
}

std::optional<std::string> environment_text(const char* variable) {
  std::wstring name(variable, variable + strlen(variable));  // ASCII names
  // The value's length without its zero, 0 when unset or empty; the length
  // the value needs, zero included, when the buffer is too small.
  std::wstring value(256, L'\0');
  DWORD length = GetEnvironmentVariableW(name.c_str(), value.data(),
                                         static_cast<DWORD>(value.size()));
  if (length >= value.size()) {
    value.assign(length, L'\0');
    length = GetEnvironmentVariableW(name.c_str(), value.data(),
                                     static_cast<DWORD>(value.size()));
  }
  if (length == 0 || length >= value.size()) return std::nullopt;
  // The bytes UTF-8 needs, then the conversion itself; 0 on failure.
  const int bytes =
      WideCharToMultiByte(CP_UTF8, 0, value.data(), static_cast<int>(length),
                          nullptr, 0, nullptr, nullptr);
  if (bytes <= 0) return std::nullopt;
  std::string text(static_cast<size_t>(bytes), '\0');
  WideCharToMultiByte(CP_UTF8, 0, value.data(), static_cast<int>(length),
                      text.data(), bytes, nullptr, nullptr);
  return text;
}

char decimal_separator() {
  char setting[8] = {};
  // Returns the number of characters written, 0 on failure.
  const int length = GetLocaleInfoA(GetThreadLocale(), LOCALE_SDECIMAL, setting,
                                    sizeof setting);
  return length > 0 && setting[0] != '\0' ? setting[0] : '.';
}

std::string program_file_name(const char*) {
  char path[MAX_PATH + 1] = {};
  // Returns the length copied, 0 on failure; may truncate without a zero.
  const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
  std::string name(path, length <= MAX_PATH ? length : MAX_PATH);
  const size_t cut = name.find_last_of("\\/:");
  return cut == std::string::npos ? name : name.substr(cut + 1);
}

bool stdout_is_character_device() {
  // GetStdHandle gives INVALID_HANDLE_VALUE or NULL when there is none.
  const HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
  return out != INVALID_HANDLE_VALUE && out != nullptr &&
         GetFileType(out) == FILE_TYPE_CHAR;
}

WriteResult write_stdout(const char* data, size_t size) {
  const HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
  while (size > 0) {
    DWORD written = 0;
    // WriteFile returns FALSE on failure, the reason in GetLastError.
    if (!WriteFile(out, data, static_cast<DWORD>(size), &written, nullptr)) {
      return {false, static_cast<uint32_t>(GetLastError()), true};
    }
    if (written == 0) return {false, ERROR_WRITE_FAULT, true};
    data += written;
    size -= written;
  }
  return {true, 0, true};
}

}  // namespace process
