#ifndef VESK_PLATFORM_POSIX_ERROR_STATUS_H_
#define VESK_PLATFORM_POSIX_ERROR_STATUS_H_

// The one translation of errno values into the Win32 error numbers that the
// services report (platform.h). fallback is the number for an errno value
// that has no better counterpart: a read fault for reads, a write fault for
// writes, access denied elsewhere.
int status_of_errno(int errnum, int fallback);

#endif  // VESK_PLATFORM_POSIX_ERROR_STATUS_H_
