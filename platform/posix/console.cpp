// The console services on the controlling terminal: output with the column
// followed the way a Win32 console moves its cursor, and keys read raw and
// decoded into PC key codes.

#include "platform/posix/console.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <ctime>

#include "platform/platform.h"
#include "platform/posix/console_text.h"
#include "platform/posix/key_decoder.h"
#include "platform/posix/process.h"

namespace {

using Clock = std::chrono::steady_clock;
using Kind = KeyDecode::Kind;

// How long the terminal may take to answer the cursor position request.
constexpr int kCursorReportWaitMs = 200;
// How long after the request an answer still owed is waited for before the
// terminal is given back: a slow link may deliver it late, and it must not
// reach the shell as if typed. Counted from the request, so a terminal that
// never answers costs little more than the first wait.
constexpr long long kCursorReportLateMs = 500;
// How long after an Escape the rest of a sequence may still come; a key
// typed by a person is never that close behind.
constexpr int kEscapeWaitMs = 100;
// How often con_key_waiting looks at the terminal at most.
constexpr long kKeyPollMs = 5;
// How long quoted text may wait, gathered, before a line end or a look for a
// key writes it out.
constexpr long long kGatherMs = 3;

int terminal = -1;
struct termios saved_modes;
struct termios key_modes;
volatile std::sig_atomic_t modes_saved = 0;
volatile std::sig_atomic_t keys_wanted = 0;  // the key modes are ours until the end
ConsoleCursor cursor;

// Text rendered for the terminal and not written yet. While busy is set the
// program itself is changing it, and a signal handler leaves it alone.
char pending[16384];
std::size_t pending_length = 0;
long long pending_since_ms = 0;
volatile std::sig_atomic_t busy = 0;

// Set by signal handlers: read again before the next text.
volatile std::sig_atomic_t width_stale = 1;
volatile std::sig_atomic_t column_stale = 0;

// The terminal answered the position request in time: it may be asked again.
bool answers_queries = false;
// A position request went unanswered: the answer may still come, until the
// deadline (monotonic milliseconds).
volatile std::sig_atomic_t report_owed = 0;
long long report_deadline_ms = 0;

// Bytes read from the terminal and not decoded yet.
char input[128];
std::size_t input_length = 0;
Clock::time_point last_arrival;
Clock::time_point last_key_poll;

// Key codes decoded and not given out yet; a key without a character puts
// its scan code right behind its 0.
constexpr int kQueueSize = 64;
int queue[kQueueSize];
int queue_head = 0;
int queue_count = 0;

// Monotonic milliseconds; also in a signal handler.
long long now_ms() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<long long>(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

void set_busy(bool on) {
  std::atomic_signal_fence(std::memory_order_seq_cst);
  busy = on ? 1 : 0;
  std::atomic_signal_fence(std::memory_order_seq_cst);
}

void queue_key(const KeyDecode& key) {
  int codes = key.code == 0 ? 2 : 1;
  if (queue_count + codes > kQueueSize) return;  // typed far ahead: dropped
  queue[(queue_head + queue_count++) % kQueueSize] = key.code;
  if (codes == 2) queue[(queue_head + queue_count++) % kQueueSize] = key.scan;
}

int queue_pop() {
  int code = queue[queue_head];
  queue_head = (queue_head + 1) % kQueueSize;
  --queue_count;
  return code;
}

void consume(int length) {
  auto n = static_cast<std::size_t>(length);
  std::memmove(input, input + n, input_length - n);
  input_length -= n;
}

long milliseconds_since(Clock::time_point moment) {
  return static_cast<long>(
      std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - moment).count());
}

// Waits up to timeout_ms (-1: as long as it takes) for bytes from the
// terminal. A terminal that has gone ends the run as its hangup would.
void read_more(int timeout_ms) {
  if (input_length == sizeof input) return;
  pollfd wanted{terminal, POLLIN, 0};
  if (poll(&wanted, 1, timeout_ms) <= 0) return;
  ssize_t got = read(terminal, input + input_length, sizeof input - input_length);
  if (got > 0) {
    input_length += static_cast<std::size_t>(got);
    last_arrival = Clock::now();
    return;
  }
  if (got < 0 && (errno == EINTR || errno == EAGAIN)) return;
  end_by_signal(SIGHUP);
}

// Decodes the bytes that have come until one key is queued; cursor reports
// (a late answer is no longer owed) and noise go. False when no whole key
// is there yet.
bool decode_input(bool complete) {
  for (;;) {
    KeyDecode decoded = decode_key(std::string_view(input, input_length), complete);
    if (decoded.kind == Kind::kNeedMore) return false;
    consume(decoded.length);
    if (decoded.kind == Kind::kCursorReport) report_owed = 0;
    if (decoded.kind == Kind::kKey) {
      queue_key(decoded);
      return true;
    }
  }
}

bool write_all(const char* bytes, std::size_t n) {
  while (n > 0) {
    ssize_t written = write(terminal >= 0 ? terminal : STDOUT_FILENO, bytes, n);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    bytes += written;
    n -= static_cast<std::size_t>(written);
  }
  return true;
}

// Writes rendered text. With the terminal's output processing on, the
// kernel passes every line end on as a write of its own (LF becomes CR LF
// there); the text already ends its lines in CR LF, so processing is turned
// off for the write alone, and the whole text is one write to the terminal.
// The modes are back as they were before the call returns; a signal's
// handler that gives the terminal back restores the user's anyway.
bool write_text(const char* bytes, std::size_t n) {
  struct termios modes = keys_wanted ? key_modes : saved_modes;
  const bool untranslated = terminal >= 0 && modes_saved && (modes.c_oflag & OPOST) != 0;
  if (untranslated) {
    struct termios text_modes = modes;
    text_modes.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    tcsetattr(terminal, TCSANOW, &text_modes);
  }
  bool written = write_all(bytes, n);
  if (untranslated) tcsetattr(terminal, TCSANOW, &modes);
  return written;
}

int terminal_width() {
  winsize size{};
  if (terminal >= 0 && ioctl(terminal, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) {
    return size.ws_col;
  }
  return 80;
}

// Asks the terminal where the cursor is. Keys typed before the answer are
// kept for later; no answer in time means column 1, and the answer is then
// owed: dropped by the key decoder whenever it comes, and waited for a
// little longer before the terminal is given back.
int ask_column() {
  if (!write_all("\x1b[6n", 4)) return 1;
  long long asked_ms = now_ms();
  Clock::time_point asked = Clock::now();
  for (;;) {
    for (;;) {
      KeyDecode decoded = decode_key(std::string_view(input, input_length), false);
      if (decoded.kind == Kind::kNeedMore) break;
      consume(decoded.length);
      if (decoded.kind == Kind::kCursorReport) {
        answers_queries = true;
        return decoded.column > 0 ? decoded.column : 1;
      }
      if (decoded.kind == Kind::kKey) queue_key(decoded);
    }
    long left = kCursorReportWaitMs - milliseconds_since(asked);
    if (left <= 0) break;
    read_more(static_cast<int>(left));
  }
  answers_queries = false;
  report_deadline_ms = asked_ms + kCursorReportLateMs;
  report_owed = 1;
  return 1;
}

// What a signal handler has marked is read again: the width after a resize,
// the column after a stop (only from a terminal that answers in time).
void refresh() {
  if (width_stale) {
    width_stale = 0;
    cursor.width = terminal_width();
  }
  if (column_stale) {
    column_stale = 0;
    if (terminal >= 0 && answers_queries && !report_owed) {
      console_flush();
      cursor.column = ask_column();
    }
  }
}

// Writes out the gathered text once its oldest byte has waited kGatherMs.
void flush_when_due() {
  if (pending_length > 0 && now_ms() - pending_since_ms >= kGatherMs) console_flush();
}

// Renders s into the gathered text. The program's own text goes out at
// once, with whatever is gathered before it; quoted text waits for the next
// own text, wait for a key, ending or full buffer, or for a line end or a
// look for a key once the oldest gathered byte has waited kGatherMs: a
// report of many blocks goes out in a few writes, not one for each piece.
void put_text(const Str255& s, TextKind kind, bool line) {
  refresh();
  std::size_t most = (static_cast<std::size_t>(s.length()) + 2) * kRenderedBytesPerByte;
  if (pending_length + most > sizeof pending) console_flush();
  set_busy(true);
  if (pending_length == 0) pending_since_ms = now_ms();
  std::size_t n = pending_length;
  n += render_console_text(s.view(), kind, cursor, pending + n);
  if (line) n += render_console_text("\r\n", TextKind::kOwn, cursor, pending + n);
  pending_length = n;
  set_busy(false);
  if (kind == TextKind::kOwn || terminal < 0) {
    console_flush();
  } else if (line) {
    flush_when_due();
  }
}

// Where the bytes read while a late answer is waited for stand: the start of
// an answer is held until it is whole or proves to be something else.
int report_state(const char* bytes, int n) {
  // ESC [ digits ; digits R
  int i = 0;
  if (i < n && bytes[i++] != '\x1b') return -1;
  if (i < n && bytes[i++] != '[') return -1;
  for (int part = 0; part < 2; ++part) {
    int digits = 0;
    while (i < n && bytes[i] >= '0' && bytes[i] <= '9') {
      ++i;
      ++digits;
    }
    if (i == n) return 0;
    if (digits == 0 || bytes[i++] != (part == 0 ? ';' : 'R')) return -1;
  }
  return i == n ? 1 : -1;
}

// Waits until the owed answer has come or the deadline has passed, one byte
// at a time so that nothing typed after it is read. Bytes typed before it
// are kept in typed (up to typed_room) for the terminal's next reader. Safe
// in a signal handler.
int wait_out_report(char* typed, int typed_room) {
  char held[32];
  int held_n = 0;
  int typed_n = 0;
  auto keep = [&](int count) {
    for (int k = 0; k < count; ++k) {
      if (typed_n < typed_room) typed[typed_n++] = held[k];
    }
  };
  while (report_owed) {
    long long left = report_deadline_ms - now_ms();
    if (left <= 0) break;
    pollfd wanted{terminal, POLLIN, 0};
    int ready = poll(&wanted, 1, static_cast<int>(left));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) break;
    char c;
    ssize_t got = read(terminal, &c, 1);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    if (held_n == static_cast<int>(sizeof held)) {
      keep(held_n);
      held_n = 0;
    }
    held[held_n++] = c;
    int state = report_state(held, held_n);
    if (state == 1) {
      report_owed = 0;
      held_n = 0;
    } else if (state < 0) {
      // Not an answer: typed keys, except an Escape that may start one.
      int from_escape = c == '\x1b' ? 1 : 0;
      keep(held_n - from_escape);
      held_n = from_escape;
      held[0] = c;
    }
  }
  keep(held_n);
  report_owed = 0;  // come or not, never waited for again
  return typed_n;
}

void on_resize(int) {
  width_stale = 1;
}

}  // namespace

bool console_open() {
  terminal = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (terminal < 0) return false;
  if (tcgetattr(terminal, &saved_modes) != 0) {
    close(terminal);
    terminal = -1;
    return false;
  }
  // Keys one at a time, unechoed and untranslated (Enter comes as CR, Ctrl+S
  // as a key); Ctrl+C still raises its signal. Output modes stay as they are.
  key_modes = saved_modes;
  key_modes.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ECHONL | IEXTEN);
  key_modes.c_iflag &= ~static_cast<tcflag_t>(ICRNL | INLCR | IGNCR | IXON);
  key_modes.c_cc[VMIN] = 1;
  key_modes.c_cc[VTIME] = 0;
  modes_saved = 1;
  keys_wanted = 1;
  // TCSANOW, not TCSAFLUSH: keys typed ahead of the program must survive.
  tcsetattr(terminal, TCSANOW, &key_modes);
  // The width is read once here and again only after the terminal says it
  // changed, not for every text.
  struct sigaction resize {};
  resize.sa_handler = on_resize;
  resize.sa_flags = SA_RESTART;
  sigemptyset(&resize.sa_mask);
  sigaction(SIGWINCH, &resize, nullptr);
  cursor.column = ask_column();
  return true;
}

void console_flush() {
  if (pending_length == 0) return;
  set_busy(true);
  bool written = write_text(pending, pending_length);
  pending_length = 0;
  set_busy(false);
  if (!written) strict_failure("Scrittura sulla console non riuscita");
}

void console_release(bool for_good) {
  int saved_errno = errno;
  if (for_good) keys_wanted = 0;
  if (!busy && pending_length > 0) {
    // Whatever fails here has nobody left to tell.
    static_cast<void>(write_text(pending, pending_length));
    pending_length = 0;
  }
  char typed[64];
  int typed_n = terminal >= 0 ? wait_out_report(typed, sizeof typed) : 0;
  if (modes_saved) tcsetattr(terminal, TCSANOW, &saved_modes);
  // Keys read while the answer was awaited go back to the terminal's input,
  // now in the user's modes, for the next reader; where the system refuses
  // that, they are lost rather than the answer left for the shell.
  for (int k = 0; k < typed_n; ++k) {
    if (ioctl(terminal, TIOCSTI, &typed[k]) != 0) break;
  }
  errno = saved_errno;
}

void console_retake() {
  int saved_errno = errno;
  if (modes_saved && keys_wanted) tcsetattr(terminal, TCSANOW, &key_modes);
  width_stale = 1;
  column_stale = 1;
  errno = saved_errno;
}

// Before platform_start there is no terminal: the text then goes to standard
// output, and no key ever waits (a key asked for anyway is Enter), so that
// code printing on the console can run in a test.
void con_put(const Str255& s) {
  put_text(s, TextKind::kOwn, false);
}

void con_put_line(const Str255& s) {
  put_text(s, TextKind::kOwn, true);
}

void con_put_literal(const Str255& s) {
  put_text(s, TextKind::kLiteral, false);
}

void con_put_literal_line(const Str255& s) {
  put_text(s, TextKind::kLiteral, true);
}

int con_column() {
  refresh();
  return cursor.column;
}

bool con_key_waiting() {
  // The program goes on working after it has looked for a key: what it has
  // gathered goes out once it has waited a few milliseconds.
  flush_when_due();
  if (queue_count > 0) return true;
  if (terminal < 0) return false;
  // A walk asks after every directory. The terminal is looked at every few
  // milliseconds at most, not with a system call per directory; a key
  // pressed is seen as soon as any person could tell.
  if (input_length == 0 && milliseconds_since(last_key_poll) < kKeyPollMs) return false;
  last_key_poll = Clock::now();
  read_more(0);
  return decode_input(milliseconds_since(last_arrival) >= kEscapeWaitMs);
}

int con_read_key() {
  refresh();
  console_flush();
  for (;;) {
    if (queue_count > 0) return queue_pop();
    if (terminal < 0) return 13;
    if (decode_input(false)) continue;
    if (input_length == 0) {
      read_more(-1);
      continue;
    }
    // The start of a sequence: the rest comes at once or never.
    long left = kEscapeWaitMs - milliseconds_since(last_arrival);
    if (left > 0) {
      read_more(static_cast<int>(left));
    } else {
      decode_input(true);
    }
  }
}
