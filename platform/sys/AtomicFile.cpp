#include "platform/sys/AtomicFile.h"

#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <random>
#include <signal.h>
#include <string_view>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace dzt::sys {

namespace {

std::atomic<int> g_failCount{0};
std::atomic<bool> g_namedOnly{false};

// Links followed before a chain counts as a loop, as the kernel counts them.
constexpr int kMaxLinks = 40;

// A temporary file is ".<name>.tmp-<pid>-<8 hex digits>"; the name is cut so the whole stays
// within the file system's limit.
constexpr std::string_view kTempMark = ".tmp-";
constexpr std::size_t kMaxNameBytes = 200;

WriteResult failure(const std::string& what, const std::filesystem::path& p, int err)
{
    return {false, what + " '" + p.string() + "': " + std::strerror(err)};
}

// The file a write of target goes to: target itself, or the end of its chain
// of symbolic links (which need not exist yet). 0, or the errno that stopped it.
int resolveLinks(const std::filesystem::path& target, std::filesystem::path& resolved)
{
    resolved = target;
    for (int hops = 0;; ++hops) {
        struct stat st {};
        if (::lstat(resolved.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return 0;
        if (hops == kMaxLinks)
            return ELOOP;
        std::error_code ec;
        std::filesystem::path next = std::filesystem::read_symlink(resolved, ec);
        if (ec)
            return ec.value();
        resolved = next.is_absolute() ? next : resolved.parent_path() / next;
    }
}

// Makes the rename itself durable. The new file is in place by now, so a
// folder that cannot be synced is no reason to report the save failed.
void syncFolder(const std::filesystem::path& dir)
{
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

std::string temporaryName(const std::filesystem::path& target, unsigned random)
{
    std::string name = target.filename().string().substr(0, kMaxNameBytes);
    char tail[32];
    std::snprintf(tail, sizeof tail, "%ld-%08x", static_cast<long>(::getpid()), random);
    return "." + name + std::string(kTempMark) + tail;
}

// The writer's process id of a temporary file's name; 0 when the name is none.
pid_t writerOf(std::string_view name)
{
    const std::size_t mark = name.rfind(kTempMark);
    if (name.empty() || name[0] != '.' || mark == std::string_view::npos)
        return 0;
    std::string_view tail = name.substr(mark + kTempMark.size());
    const std::size_t dash = tail.find('-');
    if (dash == 0 || dash == std::string_view::npos || tail.size() - dash - 1 != 8)
        return 0;
    long pid = 0;
    for (char c : tail.substr(0, dash)) {
        if (c < '0' || c > '9' || pid > 100000000)
            return 0;
        pid = pid * 10 + (c - '0');
    }
    for (char c : tail.substr(dash + 1))
        if (!std::isxdigit(static_cast<unsigned char>(c)))
            return 0;
    return static_cast<pid_t>(pid);
}

// Removes the temporary files of writers that died before their rename. A writer
// holds a lock on its file from before it has a name until it is renamed, and a
// lock ends with its process, so a file whose lock can be taken and whose
// writer's process is gone is a leftover.
void removeLeftovers(const std::filesystem::path& dir)
{
    DIR* d = ::opendir(dir.c_str());
    if (!d)
        return;
    const int dfd = ::dirfd(d);
    while (const dirent* e = ::readdir(d)) {
        const pid_t writer = writerOf(e->d_name);
        if (writer <= 0 || writer == ::getpid() || ::kill(writer, 0) == 0 || errno != ESRCH)
            continue;
        const int fd = ::openat(dfd, e->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat opened {}, named {};
        if (::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0
            && ::fstatat(dfd, e->d_name, &named, AT_SYMLINK_NOFOLLOW) == 0 && named.st_ino == opened.st_ino
            && named.st_dev == opened.st_dev)
            ::unlinkat(dfd, e->d_name, 0);
        ::close(fd);
    }
    ::closedir(d);
}

bool writeAll(int fd, std::string_view bytes, int& err)
{
    const char* p = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            err = errno;
            return false;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    if (::fsync(fd) != 0) {
        err = errno;
        return false;
    }
    return true;
}

// The temporary file being written: locked, and named only once its bytes are in.
struct Temporary {
    int fd = -1;
    std::filesystem::path path; // empty until named
    bool unnamed = false; // made with O_TMPFILE

    ~Temporary()
    {
        if (!path.empty())
            ::unlink(path.c_str());
        if (fd >= 0)
            ::close(fd); // ends the lock
    }
};

// An unnamed file in the folder (nothing is left when the writer dies before
// naming it), else a named one; -1 with errno when neither can be made.
int createTemporary(const std::filesystem::path& dir, const std::filesystem::path& target, Temporary& temp,
    std::random_device& rd, bool unnamed)
{
    if (unnamed) {
        temp.fd = ::open(dir.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
        if (temp.fd >= 0) {
            temp.unnamed = true;
            ::flock(temp.fd, LOCK_EX);
            return 0;
        }
        // Not every file system has them; any other error is the folder's own.
        if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)
            return errno;
    }
    for (int attempt = 0; attempt < 16; ++attempt) {
        std::filesystem::path name = dir / temporaryName(target, rd());
        temp.fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (temp.fd >= 0) {
            temp.path = std::move(name);
            ::flock(temp.fd, LOCK_EX);
            return 0;
        }
        if (errno != EEXIST)
            return errno;
    }
    return EEXIST;
}

// Gives an unnamed temporary file its name beside the target.
int nameTemporary(const std::filesystem::path& dir, const std::filesystem::path& target, Temporary& temp,
    std::random_device& rd)
{
    char self[64];
    std::snprintf(self, sizeof self, "/proc/self/fd/%d", temp.fd);
    for (int attempt = 0; attempt < 16; ++attempt) {
        std::filesystem::path name = dir / temporaryName(target, rd());
        if (::linkat(temp.fd, "", AT_FDCWD, name.c_str(), AT_EMPTY_PATH) == 0
            || ::linkat(AT_FDCWD, self, AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
            temp.path = std::move(name);
            return 0;
        }
        if (errno != EEXIST)
            return errno;
    }
    return EEXIST;
}

WriteResult writeTo(const std::filesystem::path& target, std::string_view bytes, bool unnamed, int mode)
{
    std::filesystem::path dir = target.parent_path();
    if (dir.empty())
        dir = ".";
    removeLeftovers(dir);
    std::random_device rd;
    Temporary temp;
    int err = createTemporary(dir, target, temp, rd, unnamed);
    if (err)
        return failure("cannot create a temporary file beside", target, err);

    // Keep the permissions of the file being replaced.
    struct stat st {};
    if (mode >= 0)
        ::fchmod(temp.fd, static_cast<mode_t>(mode) & 07777);
    else if (::stat(target.c_str(), &st) == 0)
        ::fchmod(temp.fd, st.st_mode & 07777);
    if (!writeAll(temp.fd, bytes, err))
        return failure("cannot write", temp.path.empty() ? target : temp.path, err);
    if (temp.unnamed && (err = nameTemporary(dir, target, temp, rd)) != 0)
        return writeTo(target, bytes, false, mode); // no way to name it (no /proc): through a named file
    if (g_failCount.load() > 0) {
        g_failCount.fetch_sub(1);
        return failure("cannot rename over", target, EIO);
    }
    if (::rename(temp.path.c_str(), target.c_str()) != 0)
        return failure("cannot rename over", target, errno);
    temp.path.clear(); // it is the target now
    syncFolder(dir);
    return {true, {}};
}

} // namespace

void failAtomicWritesForTests(int count) { g_failCount.store(count); }

void useNamedTemporaryFilesForTests(bool named) { g_namedOnly.store(named); }

WriteResult writeFileAtomic(const std::filesystem::path& path, std::string_view bytes)
{
    return writeFileAtomic(path, bytes, -1);
}

WriteResult writeFileAtomic(const std::filesystem::path& path, std::string_view bytes, int mode)
{
    // A link stays a link: the file it points to is the one replaced.
    std::filesystem::path target;
    if (int err = resolveLinks(path, target))
        return failure("cannot follow the link", path, err);
    return writeTo(target, bytes, !g_namedOnly.load(), mode);
}

} // namespace dzt::sys

constinit const dzt::StateRegistration kAtomicWriteFaultsState { "atomic write faults", nullptr, nullptr, +[] {
    dzt::sys::failAtomicWritesForTests(0);
    dzt::sys::useNamedTemporaryFilesForTests(false);
} };
