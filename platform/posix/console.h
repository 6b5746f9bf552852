#ifndef VESK_PLATFORM_POSIX_CONSOLE_H_
#define VESK_PLATFORM_POSIX_CONSOLE_H_

// The console is the controlling terminal, opened as /dev/tty, so that it is
// reached whatever standard input and output are.

// Opens the terminal, keeps its modes, switches its input to single keys
// without echo (signals from the keyboard stay on), and takes the cursor
// column from the terminal. False when the process has no terminal.
bool console_open();

// Writes out the text still gathered for the terminal. Strict: a failure
// ends the process.
void console_flush();

// Gives the terminal back as it was at console_open: writes out the text
// still gathered (unless the call interrupted is itself putting text), waits
// out a cursor report the terminal still owes (until a deadline, and never
// keeping a key typed for whoever reads the terminal next), and restores the
// modes. Safe in a signal handler, and harmless to repeat. for_good says the
// process is ending: a later console_retake then leaves the modes alone.
void console_release(bool for_good);

// After a stop: the key modes again, and the width and the cursor column
// read again before the next text is shown. Safe in a signal handler.
void console_retake();

#endif  // VESK_PLATFORM_POSIX_CONSOLE_H_
