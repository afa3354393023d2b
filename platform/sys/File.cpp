#include "platform/sys/File.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

namespace dzt::sys {

namespace {

ReadResult failure(std::string error)
{
    ReadResult r;
    r.error = std::move(error);
    return r;
}

ReadResult failure(const std::string& what, const std::filesystem::path& p, int err)
{
    return failure(what + " '" + p.string() + "'" + (err ? std::string(": ") + std::strerror(err) : std::string()));
}

} // namespace

std::string notARegularFile(unsigned mode)
{
    if (S_ISREG(mode))
        return {};
    if (S_ISDIR(mode))
        return std::strerror(EISDIR);
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return "Is a device";
    if (S_ISFIFO(mode))
        return "Is a FIFO";
    if (S_ISSOCK(mode))
        return "Is a socket";
    return "Is no regular file";
}

ReadResult readWholeFile(const std::filesystem::path& path, std::size_t maxBytes)
{
    // Refused before it is opened: opening a FIFO waits for a writer, and opening a device may
    // do something. The check on the open file below closes the gap of a file replaced between.
    struct stat st { };
    if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
        return failure("not a file: '" + path.string() + "': " + notARegularFile(st.st_mode));
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return failure("cannot open", path, errno);
    if (::fstat(fd, &st) != 0) {
        int err = errno;
        ::close(fd);
        return failure("cannot read", path, err);
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        return failure("not a file: '" + path.string() + "': " + notARegularFile(st.st_mode));
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    if (static_cast<std::uintmax_t>(st.st_size) > maxBytes) {
        ::close(fd);
        return failure("file too large (" + std::to_string(st.st_size) + " bytes):", path, 0);
    }
    ReadResult r;
    std::size_t got = 0;
    try {
        // One byte more than the size, so the read that finds the end needs no larger buffer.
        auto size = static_cast<std::size_t>(st.st_size);
        r.bytes.resize(size < maxBytes ? size + 1 : size);
        // The size may change while we read: read until the end, within the limit.
        for (;;) {
            if (got == r.bytes.size()) {
                if (r.bytes.size() >= maxBytes)
                    break;
                r.bytes.resize(std::min(maxBytes, r.bytes.size() * 2 + 4096));
            }
            ssize_t n = ::read(fd, r.bytes.data() + got, r.bytes.size() - got);
            if (n < 0) {
                if (errno == EINTR)
                    continue;
                int err = errno;
                ::close(fd);
                return failure("cannot read", path, err);
            }
            if (n == 0)
                break;
            got += static_cast<std::size_t>(n);
        }
    } catch (const std::bad_alloc&) {
        ::close(fd);
        std::string().swap(r.bytes); // freed before the message is made
        return failure("cannot read '" + path.string() + "': out of memory");
    }
    ::close(fd);
    r.bytes.resize(got);
    r.ok = true;
    return r;
}

} // namespace dzt::sys
