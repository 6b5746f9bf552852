#ifndef VESK_TESTS_SUPPORT_ENVIRONMENT_H_
#define VESK_TESTS_SUPPORT_ENVIRONMENT_H_

// Changes the process's environment for a test, where both the C library's
// getenv and the system's own lookup see it. One implementation per system,
// chosen by the build.

#include <string>

void set_environment(const std::string& name, const std::string& value);
void unset_environment(const std::string& name);

#endif  // VESK_TESTS_SUPPORT_ENVIRONMENT_H_
