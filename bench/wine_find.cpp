// The Windows program's two ways of listing a directory, alone, for the
// benchmark under Wine: FindFirstFileExW with FindExInfoBasic and
// FIND_FIRST_EX_LARGE_FETCH ("basic"), and FindFirstFileW with the standard
// information ("standard"), the fallback for kernels older than Windows 7.
// Walks the whole tree below DIR (links not followed) and writes the number
// of files and their bytes to a file, for the totals check.
//
// usage: wine_find.exe basic|standard DIR OUTFILE

#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

int wmain(int argc, wchar_t** argv) {
  if (argc != 4) return 2;
  const bool basic = std::wstring(argv[1]) == L"basic";
  std::vector<std::wstring> pending{argv[2]};
  unsigned long long files = 0, bytes = 0;
  while (!pending.empty()) {
    const std::wstring dir = pending.back();
    pending.pop_back();
    const std::wstring pattern = dir + L"\\*.*";
    WIN32_FIND_DATAW found;
    HANDLE find = basic
                      ? FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &found,
                                         FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH)
                      : FindFirstFileW(pattern.c_str(), &found);
    if (find == INVALID_HANDLE_VALUE) continue;
    do {
      const std::wstring name = found.cFileName;
      if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        if (name != L"." && name != L".." &&
            (found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0) {
          pending.push_back(dir + L"\\" + name);
        }
      } else {
        ++files;
        bytes += (static_cast<unsigned long long>(found.nFileSizeHigh) << 32) | found.nFileSizeLow;
      }
    } while (FindNextFileW(find, &found));
    FindClose(find);
  }
  FILE* out = _wfopen(argv[3], L"w");
  if (out == nullptr) return 1;
  std::fprintf(out, "%llu %llu\n", files, bytes);
  std::fclose(out);
  return 0;
}
