// GetLastError as one of our status numbers.

#include "platform/win32/win32_base.h"

#include "platform/platform.h"

int status_of_last_error(int fallback) {
  const DWORD error = GetLastError();
  switch (error) {
    case ERROR_SUCCESS:
      return fallback;
    // The two "disk full" numbers mean the same to the program; the one the
    // rest of the code knows is ERROR_DISK_FULL.
    case ERROR_HANDLE_DISK_FULL:
      return kErrDiskFull;
    default:
      // Win32 error numbers stay below 16000; anything larger is an NTSTATUS
      // or HRESULT that slipped through and must still read as a failure.
      return error < 0x10000 ? static_cast<int>(error) : fallback;
  }
}
