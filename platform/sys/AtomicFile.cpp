#include "platform/sys/AtomicFile.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace dzt::sys {

namespace {

std::atomic<int> g_failCount{0};

// Links followed before a chain counts as a loop, as the kernel counts them.
constexpr int kMaxLinks = 40;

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

} // namespace

void failAtomicWritesForTests(int count) { g_failCount.store(count); }

WriteResult writeFileAtomic(const std::filesystem::path& path, std::string_view bytes)
{
    // A link stays a link: the file it points to is the one replaced.
    std::filesystem::path target;
    if (int err = resolveLinks(path, target))
        return failure("cannot follow the link", path, err);
    std::filesystem::path dir = target.parent_path();
    if (dir.empty())
        dir = ".";
    std::random_device rd;
    std::filesystem::path temp;
    int fd = -1;
    for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
        temp = dir / ("." + target.filename().string() + ".tmp" + std::to_string(rd() % 1000000));
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            return failure("cannot create a temporary file beside", target, errno);
    }
    if (fd < 0)
        return failure("cannot create a temporary file beside", target, EEXIST);

    // Keep the permissions of the file being replaced.
    struct stat st {};
    if (::stat(target.c_str(), &st) == 0)
        ::fchmod(fd, st.st_mode & 07777);

    const char* p = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            int err = errno;
            ::close(fd);
            ::unlink(temp.c_str());
            return failure("cannot write", temp, err);
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    if (::fsync(fd) != 0 || ::close(fd) != 0) {
        int err = errno;
        ::unlink(temp.c_str());
        return failure("cannot flush", temp, err);
    }
    if (g_failCount.load() > 0) {
        g_failCount.fetch_sub(1);
        ::unlink(temp.c_str());
        return failure("cannot rename over", target, EIO);
    }
    if (::rename(temp.c_str(), target.c_str()) != 0) {
        int err = errno;
        ::unlink(temp.c_str());
        return failure("cannot rename over", target, err);
    }
    syncFolder(dir);
    return {true, {}};
}

} // namespace dzt::sys

constinit const dzt::StateRegistration kAtomicWriteFaultsState { "atomic write faults", nullptr, nullptr, +[] { dzt::sys::failAtomicWritesForTests(0); } };
