// The end-to-end suite's window on the Windows console under Wine.
//
// conread.exe JOBFILE runs one program in its own console and writes what that
// console holds afterwards: the exit code, the cursor and every row of the
// screen buffer with its trailing blanks, each character as the console holds
// it (ReadConsoleOutputCharacterW), written in UTF-8. Reading the terminal
// Wine draws on would lose blanks.
//
// The job file has one setting a line, the command line last:
//   result=PATH     where the report goes
//   ready=PATH      a file made once our console holds the terminal: from then
//                   on keys typed there go into the console's input queue
//   go=PATH         the program starts only once this file exists, so that
//                   keys typed before it are waiting when it first looks;
//                   with typed=yes also only once those keys are in the queue
//   stdout=PATH     standard output of the program into this file (optional)
//   stderr=PATH     standard error of the program into this file
//   stdin=PATH      standard input of the program from this file (optional)
//   before=TEXT     written to the console first: the program starts with
//                   the cursor after it
//   key=VK,SCAN,CHAR,STATE  a key press (and its release) put into the input
//                   queue before the program starts, numbers in hex: for the
//                   flags Wine's terminal input never sets (ENHANCED_KEY,
//                   LEFT_ALT_PRESSED)
//   set=NAME=VALUE  an environment variable for the program
//   sethex=NAME=HEX the same, its value's bytes in hex: for a CR or an LF
//   unset=NAME      an environment variable the program must not see
//   cmd=LINE        the program's whole command line, as it gets it
//   console=no      no console at all: the program gets our own standard
//                   handles, and our exit code is its exit code
//   codepage=N      the console's output code page while the program runs
//                   (SetConsoleOutputCP), as chcp N leaves it
//   on=TEXT         a step while the program runs: once the console shows
//                   TEXT just before the cursor (the program waits at a
//                   prompt), the buffer and the window get the size of
//                   resize=W,H (if given), then the keys of press= lines
//                   (as key=) go into the input queue
//   storm=W,H       while the program runs, the buffer and the window change
//                   between their size at start and W,H every few
//                   milliseconds, as a window dragged by its corner; once the
//                   program has ended they get their size at start back
// Wine takes TMP and TEMP from its registry, not from the Unix environment;
// set= and unset= are how a test decides what the program sees there.
//
// The report: "status N", "cursor X Y" (0-based), "size W H", "mode BEFORE
// AFTER" (the console input mode before the program and after it),
// "codepage N" (the output code page after it), then H rows.

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct Job {
  std::string result, ready, go, in, out, err, before, command, on;
  bool console = true;
  bool typed = false;
  UINT codepage = 0;
  COORD resize{0, 0};
  COORD storm{0, 0};
  std::vector<INPUT_RECORD> keys;
  std::vector<INPUT_RECORD> press;
};

bool read_size(const std::string& value, COORD& size) {
  int width = 0, height = 0;
  if (std::sscanf(value.c_str(), "%d,%d", &width, &height) != 2) return false;
  size = COORD{static_cast<SHORT>(width), static_cast<SHORT>(height)};
  return true;
}

void add_key(const std::string& value, std::vector<INPUT_RECORD>& keys) {
  unsigned vk = 0, scan = 0, character = 0;
  unsigned long state = 0;
  if (std::sscanf(value.c_str(), "%x,%x,%x,%lx", &vk, &scan, &character, &state) != 4) return;
  INPUT_RECORD record{};
  record.EventType = KEY_EVENT;
  KEY_EVENT_RECORD& key = record.Event.KeyEvent;
  key.bKeyDown = TRUE;
  key.wRepeatCount = 1;
  key.wVirtualKeyCode = static_cast<WORD>(vk);
  key.wVirtualScanCode = static_cast<WORD>(scan);
  key.uChar.AsciiChar = static_cast<CHAR>(character);
  key.dwControlKeyState = state;
  keys.push_back(record);
  key.bKeyDown = FALSE;
  keys.push_back(record);
}

BOOL WINAPI keep_running(DWORD) {
  return TRUE;  // Ctrl+C is for the program under test, not for us
}

std::string from_hex(const std::string& hex) {
  std::string bytes;
  for (size_t i = 0; i + 1 < hex.size(); i += 2) {
    bytes += static_cast<char>(std::strtoul(hex.substr(i, 2).c_str(), nullptr, 16));
  }
  return bytes;
}

bool read_job(const char* path, Job& job) {
  FILE* file = std::fopen(path, "rb");
  if (file == nullptr) return false;
  std::string text;
  char chunk[4096];
  for (size_t n; (n = std::fread(chunk, 1, sizeof chunk, file)) > 0;) text.append(chunk, n);
  std::fclose(file);
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    start = end + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const size_t equals = line.find('=');
    if (equals == std::string::npos) continue;
    const std::string key = line.substr(0, equals);
    const std::string value = line.substr(equals + 1);
    if (key == "result") job.result = value;
    if (key == "ready") job.ready = value;
    if (key == "go") job.go = value;
    if (key == "typed") job.typed = value == "yes";
    if (key == "stdin") job.in = value;
    if (key == "before") job.before = value;
    if (key == "key") add_key(value, job.keys);
    if (key == "press") add_key(value, job.press);
    if (key == "on") job.on = value;
    if (key == "resize") read_size(value, job.resize);
    if (key == "storm") read_size(value, job.storm);
    if (key == "codepage") job.codepage = static_cast<UINT>(std::atoi(value.c_str()));
    if (key == "stdout") job.out = value;
    if (key == "stderr") job.err = value;
    if (key == "cmd") job.command = value;
    if (key == "console") job.console = value != "no";
    if (key == "unset") SetEnvironmentVariableA(value.c_str(), nullptr);
    if (key == "set" || key == "sethex") {
      const size_t inner = value.find('=', 1);
      if (inner != std::string::npos) {
        std::string setting = value.substr(inner + 1);
        if (key == "sethex") setting = from_hex(setting);
        SetEnvironmentVariableA(value.substr(0, inner).c_str(), setting.c_str());
      }
    }
  }
  return (!job.console || !job.result.empty()) && !job.command.empty();
}

// Wine's console turns what the terminal sent into input events only when
// someone asks for them: peek until the count has settled (or a few seconds
// have gone by), so that the program finds every key waiting. Peeking takes
// nothing from the queue.
void wait_for_typed_keys(HANDLE input) {
  DWORD last = 0;
  int steady = 0;
  for (int i = 0; i < 60 && steady < 4; ++i) {
    INPUT_RECORD records[64];
    DWORD count = 0;
    PeekConsoleInputA(input, records, 64, &count);
    steady = count > 0 && count == last ? steady + 1 : 0;
    last = count;
    Sleep(50);
  }
}

// The buffer and the window to size, the window never larger than the
// buffer on the way, as Windows demands.
void resize_console(HANDLE out, COORD size) {
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (!GetConsoleScreenBufferInfo(out, &info)) return;
  SMALL_RECT smaller{0, 0, static_cast<SHORT>(std::min(info.dwSize.X, size.X) - 1),
                     static_cast<SHORT>(std::min(info.dwSize.Y, size.Y) - 1)};
  SetConsoleWindowInfo(out, TRUE, &smaller);
  SetConsoleScreenBufferSize(out, size);
  SMALL_RECT whole{0, 0, static_cast<SHORT>(size.X - 1), static_cast<SHORT>(size.Y - 1)};
  SetConsoleWindowInfo(out, TRUE, &whole);
}

// Whether the console shows text just before the cursor.
bool shown_before_cursor(HANDLE out, const std::wstring& text) {
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (!GetConsoleScreenBufferInfo(out, &info)) return false;
  const SHORT x = info.dwCursorPosition.X;
  if (text.empty() || x < static_cast<SHORT>(text.size())) return false;
  std::wstring cells(text.size(), L' ');
  DWORD got = 0;
  ReadConsoleOutputCharacterW(out, cells.data(), static_cast<DWORD>(cells.size()),
                              COORD{static_cast<SHORT>(x - text.size()), info.dwCursorPosition.Y},
                              &got);
  return got == cells.size() && cells == text;
}

std::wstring wide(const std::string& text) {
  std::wstring result(text.size(), L'\0');
  const int n = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                    result.data(), static_cast<int>(result.size()));
  result.resize(static_cast<size_t>(n > 0 ? n : 0));
  return result;
}

// Waits for the program, doing the job's step or storm meanwhile.
void watch(const Job& job, HANDLE child, HANDLE out, HANDLE in) {
  const std::wstring awaited = wide(job.on);
  bool step_done = awaited.empty();
  CONSOLE_SCREEN_BUFFER_INFO start;
  const bool storm = job.storm.X > 0 && GetConsoleScreenBufferInfo(out, &start);
  bool small = false;
  while (WaitForSingleObject(child, storm ? 3 : 20) == WAIT_TIMEOUT) {
    if (storm) {
      small = !small;
      resize_console(out, small ? job.storm : start.dwSize);
    }
    if (!step_done && shown_before_cursor(out, awaited)) {
      step_done = true;
      if (job.resize.X > 0) resize_console(out, job.resize);
      DWORD written = 0;
      if (!job.press.empty()) {
        WriteConsoleInputA(in, job.press.data(), static_cast<DWORD>(job.press.size()), &written);
      }
    }
  }
  if (storm) resize_console(out, start.dwSize);
}

HANDLE inheritable(HANDLE handle) {
  HANDLE copy = INVALID_HANDLE_VALUE;
  DuplicateHandle(GetCurrentProcess(), handle, GetCurrentProcess(), &copy, 0, TRUE,
                  DUPLICATE_SAME_ACCESS);
  return copy;
}

HANDLE open_file(const std::string& path) {
  SECURITY_ATTRIBUTES security{sizeof security, nullptr, TRUE};
  return CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &security,
                     OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}

HANDLE create_file(const std::string& path) {
  SECURITY_ATTRIBUTES security{sizeof security, nullptr, TRUE};
  return CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &security,
                     CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
}

// Says why the helper gives up, on its standard error and, since Wine's
// console may be gone from the terminal by the time anyone looks, in a file
// beside the result that the runner shows.
int give_up(const Job& job, const char* what) {
  const unsigned long error = GetLastError();
  std::fprintf(stderr, "conread: %s (error %lu)\n", what, error);
  if (!job.result.empty()) {
    if (FILE* why = std::fopen((job.result + ".why").c_str(), "wb")) {
      std::fprintf(why, "%s (error %lu)\n", what, error);
      std::fclose(why);
    }
  }
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  Job job;
  if (argc != 2 || !read_job(argv[1], job)) {
    std::fprintf(stderr, "conread: usage: conread JOBFILE (with result= and cmd=)\n");
    return 2;
  }
  STARTUPINFOA start{};
  start.cb = sizeof start;
  start.dwFlags = STARTF_USESTDHANDLES;
  PROCESS_INFORMATION child{};
  std::vector<char> command(job.command.begin(), job.command.end());
  command.push_back('\0');
  if (!job.console) {
    start.hStdInput = inheritable(GetStdHandle(STD_INPUT_HANDLE));
    start.hStdOutput = inheritable(GetStdHandle(STD_OUTPUT_HANDLE));
    start.hStdError = inheritable(GetStdHandle(STD_ERROR_HANDLE));
    // Without DETACHED_PROCESS Windows would give the program a console of its own.
    if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, TRUE, DETACHED_PROCESS, nullptr,
                        nullptr, &start, &child)) {
      return give_up(job, "cannot start the program");
    }
    WaitForSingleObject(child.hProcess, INFINITE);
    DWORD status = 0;
    GetExitCodeProcess(child.hProcess, &status);
    return static_cast<int>(status);
  }

  SetConsoleCtrlHandler(keep_running, TRUE);
  const HANDLE console_out =
      CreateFileA("CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                  nullptr, OPEN_EXISTING, 0, nullptr);
  if (console_out == INVALID_HANDLE_VALUE) return give_up(job, "no console");

  const HANDLE console_in = GetStdHandle(STD_INPUT_HANDLE);
  start.hStdInput = job.in.empty() ? inheritable(console_in) : open_file(job.in);
  start.hStdOutput = job.out.empty() ? inheritable(console_out) : create_file(job.out);
  start.hStdError = job.err.empty() ? inheritable(console_out) : create_file(job.err);
  if (!job.ready.empty()) CloseHandle(create_file(job.ready));
  if (!job.go.empty()) {
    while (GetFileAttributesA(job.go.c_str()) == INVALID_FILE_ATTRIBUTES) Sleep(10);
  }
  if (job.typed) wait_for_typed_keys(console_in);
  if (!job.keys.empty()) {
    DWORD written = 0;
    WriteConsoleInputA(console_in, job.keys.data(), static_cast<DWORD>(job.keys.size()), &written);
  }
  if (!job.before.empty()) {
    DWORD written = 0;
    WriteConsoleA(console_out, job.before.data(), static_cast<DWORD>(job.before.size()), &written,
                  nullptr);
  }
  DWORD mode_before = 0, mode_after = 0;
  GetConsoleMode(console_in, &mode_before);
  if (job.codepage != 0 && !SetConsoleOutputCP(job.codepage)) {
    return give_up(job, "cannot set the output code page");
  }
  if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &start,
                      &child)) {
    return give_up(job, "cannot start the program");
  }
  watch(job, child.hProcess, console_out, console_in);
  DWORD status = 0;
  GetExitCodeProcess(child.hProcess, &status);
  GetConsoleMode(console_in, &mode_after);
  const UINT codepage_after = GetConsoleOutputCP();

  CONSOLE_SCREEN_BUFFER_INFO info;
  if (!GetConsoleScreenBufferInfo(console_out, &info)) {
    return give_up(job, "cannot read the screen buffer");
  }
  FILE* result = std::fopen(job.result.c_str(), "wb");
  if (result == nullptr) return give_up(job, "cannot write the result");
  std::fprintf(result, "status %lu\ncursor %d %d\nsize %d %d\nmode %lu %lu\ncodepage %u\n", status,
               info.dwCursorPosition.X, info.dwCursorPosition.Y, info.dwSize.X, info.dwSize.Y,
               mode_before, mode_after, codepage_after);
  std::vector<wchar_t> row(static_cast<size_t>(info.dwSize.X));
  std::vector<char> utf8(row.size() * 4);
  for (SHORT y = 0; y < info.dwSize.Y; ++y) {
    DWORD got = 0;
    ReadConsoleOutputCharacterW(console_out, row.data(), static_cast<DWORD>(row.size()),
                                COORD{0, y}, &got);
    const int n = WideCharToMultiByte(CP_UTF8, 0, row.data(), static_cast<int>(got), utf8.data(),
                                      static_cast<int>(utf8.size()), nullptr, nullptr);
    std::fwrite(utf8.data(), 1, static_cast<size_t>(n > 0 ? n : 0), result);
    std::fputc('\n', result);
  }
  std::fclose(result);
  return 0;
}
