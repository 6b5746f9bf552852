// The floor a walk of a tree can reach on this machine: one pass, each
// directory opened relative to its parent and listed once, one fstatat per
// entry; with --dos-attributes also one read of user.DOSATTRIB per file, the
// stored attributes VESK must read without /H to leave hidden and system
// files out. Prints the number of regular files and their bytes, which the
// benchmark checks against find's before it times this program against du.
//
//     one_pass DIR [--dos-attributes]

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

bool read_attributes = false;
bool getxattrat_missing = false;
long long files = 0;
long long bytes = 0;

// The kernel's struct xattr_args (Linux 6.13, getxattrat).
struct XattrArgs {
  std::uint64_t value;
  std::uint32_t size;
  std::uint32_t flags;
};

constexpr long kGetxattrAt = 464;

void read_dos_attributes(int dir_fd, const std::string& dir_path, const char* name) {
  char value[256];
  if (!getxattrat_missing) {
    XattrArgs args{reinterpret_cast<std::uintptr_t>(value), sizeof value, 0};
    if (syscall(kGetxattrAt, dir_fd, name, 0, "user.DOSATTRIB", &args, sizeof args) >= 0 ||
        errno != ENOSYS) {
      return;
    }
    getxattrat_missing = true;
  }
  std::string path = dir_path + "/" + name;
  lgetxattr(path.c_str(), "user.DOSATTRIB", value, sizeof value);
}

void walk(int dir_fd, const std::string& dir_path) {
  DIR* dir = fdopendir(dir_fd);
  if (dir == nullptr) {
    close(dir_fd);
    return;
  }
  while (const dirent* entry = readdir(dir)) {
    const char* name = entry->d_name;
    if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) continue;
    struct stat info;
    if (fstatat(dirfd(dir), name, &info, AT_SYMLINK_NOFOLLOW) != 0) continue;
    if (S_ISDIR(info.st_mode)) {
      int child = openat(dirfd(dir), name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
      if (child >= 0) walk(child, dir_path + "/" + name);
    } else if (S_ISREG(info.st_mode)) {
      if (read_attributes) read_dos_attributes(dirfd(dir), dir_path, name);
      ++files;
      bytes += info.st_size;
    }
  }
  closedir(dir);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3 || (argc == 3 && std::strcmp(argv[2], "--dos-attributes") != 0)) {
    std::fprintf(stderr, "usage: one_pass DIR [--dos-attributes]\n");
    return 2;
  }
  read_attributes = argc == 3;
  int top = open(argv[1], O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (top < 0) {
    std::perror(argv[1]);
    return 1;
  }
  walk(top, argv[1]);
  std::printf("%lld %lld\n", files, bytes);
  return 0;
}
