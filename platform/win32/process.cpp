// Start and end of the process, its command line and its environment.

#include <atomic>
#include <cstring>
#include <string_view>
#include <vector>

#include "platform/cmdline/command_line.h"
#include "platform/dos/name_match.h"
#include "platform/platform.h"
#include "platform/win32/win32_base.h"

namespace {

// STATUS_CONTROL_C_EXIT, the exit code of a console process that Ctrl+C ended.
constexpr UINT kStatusControlCExit = 0xC000013A;

Str255 g_program;
std::vector<Str255> g_parameters;     // after the program's own piece
std::vector<bool> g_parameters_lost;  // which of them lost a character
bool g_lost = false;                  // what text_lost() reports

// The list file to remove when the process ends outside the run sequence. A
// fixed buffer, because the console control handler reads it on a thread of
// its own while the program may be changing it.
wchar_t g_abort_path[WideText::kMax + 1] = L"";
std::atomic<bool> g_abort_path_set{false};

void remove_abort_file() {
  if (g_abort_path_set.load() && g_abort_path[0] != L'\0') DeleteFileW(g_abort_path);
}

// Ctrl+C, Ctrl+Break, a closed console window, logoff and shutdown: the list
// file goes and the console gets its mode back. Ctrl+C and Ctrl+Break then end
// the process with the status Windows' default handler gives them (Wine's
// own default would end it with 0, as if the run had been complete); for the
// others the default handler ends it.
BOOL WINAPI on_console_event(DWORD event) {
  remove_abort_file();
  console_restore();
  if (event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT) ExitProcess(kStatusControlCExit);
  return FALSE;
}

// The system's text in ours with NUL, which neither a command line nor an
// environment entry holds, in place of each character the code page lacks:
// the pieces are cut first, then each knows whether it lost one.
std::string with_lost_marked(const wchar_t* text) {
  bool lost = false;
  return from_system(text, static_cast<int>(wcslen(text)), '\0', lost);
}

// Turns the marks into "?"; true when there was one.
bool unmark(Str255& piece) {
  bool lost = false;
  for (int i = 0; i < piece.length(); ++i) {
    if (piece[i] == '\0') {
      piece[i] = '?';
      lost = true;
    }
  }
  return lost;
}

}  // namespace

void platform_start(int, char**) {
  // A drive without a medium (an empty card reader, a floppy drive) must
  // fail its query quietly, not stop the run at a system dialog box.
  SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
  // The C runtime's argv follows other quoting rules; the program's own come
  // from the command line as Windows keeps it, read in UTF-16 so that a typed
  // "Łódź" is not handed over as "Lodz".
  std::vector<Str255> pieces = cut_command_line(with_lost_marked(GetCommandLineW()));
  if (!pieces.empty()) pieces.erase(pieces.begin());
  g_parameters = std::move(pieces);
  for (Str255& piece : g_parameters) g_parameters_lost.push_back(unmark(piece));
  wchar_t name[MAX_PATH];
  const DWORD length = GetModuleFileNameW(nullptr, name, MAX_PATH);
  g_program = length > 0 && length < MAX_PATH ? from_system(name) : Str255();

  if (!console_connect()) ExitProcess(1);
  SetConsoleCtrlHandler(on_console_event, TRUE);
}

int arg_count() {
  return static_cast<int>(g_parameters.size());
}

Str255 arg_text(int i) {
  set_text_lost(false);
  if (i == 0) return g_program;
  if (i < 1 || i > arg_count()) return Str255();
  set_text_lost(g_parameters_lost[static_cast<std::size_t>(i - 1)]);
  return g_parameters[static_cast<std::size_t>(i - 1)];
}

Str255 env_lookup(const Str255& name) {
  set_text_lost(false);
  wchar_t* block = GetEnvironmentStringsW();
  if (block == nullptr) return Str255();
  Str255 value;
  // The block is NAME=VALUE entries, each ended by a NUL, the last by two.
  // An entry is cut to 255 characters before its name is looked at. The
  // hidden entries "=X:=..." start with "=", so the name ends at the first
  // "=" after the first character. A name that lost a character is nobody's.
  for (const wchar_t* entry = block; *entry != L'\0'; entry += wcslen(entry) + 1) {
    const Str255 cut(with_lost_marked(entry));
    const std::string_view text = cut.view();
    const std::size_t equals = text.find('=', 1);
    if (equals == std::string_view::npos) continue;
    const std::string_view entry_name = text.substr(0, equals);
    if (entry_name.find('\0') != std::string_view::npos) continue;
    if (equal_ignoring_case(entry_name, name.view())) {
      value = Str255(text.substr(equals + 1));
      set_text_lost(unmark(value));
      break;
    }
  }
  FreeEnvironmentStringsW(block);
  return value;
}

bool text_lost() {
  return g_lost;
}

void set_text_lost(bool lost) {
  g_lost = lost;
}

Str255 platform_name() {
  return Str255("WIN");
}

void remove_on_abort(const Str255& path) {
  // Withdrawn while it changes, so that the handler never sees half a name.
  g_abort_path_set.store(false);
  const WideText text = wide(path);
  std::memcpy(g_abort_path, text.text, sizeof g_abort_path);
  g_abort_path_set.store(true);
}

void terminate(int code) {
  // An open list file goes too: every file is opened shareable for deletion,
  // so it is gone once the process has closed it.
  remove_abort_file();
  // The last text the program wrote is shown first; the console refusing it
  // is a failing strict call like any other.
  console_flush();
  console_restore();
  ExitProcess(static_cast<UINT>(code));
}

void strict_failure(const char* what) {
  SetConsoleCtrlHandler(on_console_event, FALSE);
  remove_abort_file();
  console_restore();
  write_stderr_line(what);
  ExitProcess(217);
}

void write_stderr_line(const char* text) {
  const HANDLE err = GetStdHandle(STD_ERROR_HANDLE);
  if (err == nullptr || err == INVALID_HANDLE_VALUE) return;
  DWORD written = 0;
  WriteFile(err, text, static_cast<DWORD>(std::strlen(text)), &written, nullptr);
  WriteFile(err, "\r\n", 2, &written, nullptr);
}
