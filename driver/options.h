#ifndef VESK_DRIVER_OPTIONS_H_
#define VESK_DRIVER_OPTIONS_H_

#include <cstdint>

#include "zazaz32/str255.h"

// Reads every command-line parameter, cuts it into tokens (NEXT_TOKEN), and
// sets the switches, the size limits, the output file and its policy, and
// the target. Ends the run for /? (help screen) and for a malformed token
// (errors 1 and 3).
void READ_OPTIONS();

// Cuts the first token off the text of a parameter: head is the token, tail
// the rest of the text after it. A "/" starts a new token, and so does a run
// of spaces followed by "/" or "+" (the spaces are dropped); every other space
// belongs to the token, so a quoted "C:\MY DIR\*.TXT /S" gives the target
// C:\MY DIR\*.TXT and /S. No token begins or ends with a space; text made of
// spaces only gives an empty head and tail.
void NEXT_TOKEN(const Str255& text, Str255& head, Str255& tail);

// The number of a /MAX or /MIN token (the text after its first four
// characters): true, with the value, exactly when the text is the plain
// decimal form of a number from 0 to 2147483647.
bool size_limit_value(const Str255& digits, std::int32_t& value);

#endif  // VESK_DRIVER_OPTIONS_H_
