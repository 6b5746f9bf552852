/*
 * Sets, overwriting any value already there, and removes variables with the C library's setenv and
 * unsetenv.
 */
#include <stdlib.h>

#include "tests/support/environment.h"

void set_environment(const std::string& name, const std::string& value) {
  setenv(name.c_str(), value.c_str(), 1);
}

void unset_environment(const std::string& name) {
  unsetenv(name.c_str());
}
