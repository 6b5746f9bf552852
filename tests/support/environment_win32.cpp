// The C library keeps a copy of the environment of its own: getenv reads the
// copy, GetEnvironmentVariable the process's block. Both are changed, the
// block last, so that a test sees the value whichever the code under test
// reads. The C library cannot hold an empty value ("NAME=" removes the
// entry); the block can, and keeps it.

#include <stdlib.h>
#include <windows.h>

#include "tests/support/environment.h"

void set_environment(const std::string& name, const std::string& value) {
  _putenv((name + "=" + value).c_str());
  SetEnvironmentVariableA(name.c_str(), value.c_str());
}

void unset_environment(const std::string& name) {
  _putenv((name + "=").c_str());
  SetEnvironmentVariableA(name.c_str(), nullptr);
}
