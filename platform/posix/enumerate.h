#ifndef VESK_PLATFORM_POSIX_ENUMERATE_H_
#define VESK_PLATFORM_POSIX_ENUMERATE_H_

// For tests: whether the walk of a tree may use openat2 (Linux 5.6 and
// later) or must open one piece at a time, as on an older kernel.
void enumerate_allow_openat2(bool allowed);

#endif  // VESK_PLATFORM_POSIX_ENUMERATE_H_
