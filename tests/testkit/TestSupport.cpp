#include "tests/testkit/TestSupport.h"
#include "tests/testkit/StubProject.h"

#include "base/host/IHostProject.h"
#include "base/services/FormulaServices.h"
#include "base/services/MaterialServices.h"
#include "base/services/ServiceRecord.h"
#include "entry/StartupList.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace dzt::test {

TempDir::TempDir()
{
    auto base = std::filesystem::temp_directory_path();
    std::random_device rd;
    for (int attempt = 0; attempt < 100; ++attempt) {
        // The process id keeps test programs running side by side apart, the random number the
        // folders of one process. create_directory answers false when the folder already exists,
        // and then another number is tried.
        auto candidate = base / ("dzt-test-" + std::to_string(::getpid()) + "-" + std::to_string(rd()));
        if (std::filesystem::create_directory(candidate)) {
            m_path = candidate;
            return;
        }
    }
    throw std::runtime_error("cannot create a temporary folder");
}

TempDir::~TempDir()
{
    std::error_code ec;
    // The overload with an error code does not throw on a failed removal, which in a destructor
    // would end the program.
    std::filesystem::remove_all(m_path, ec);
}

std::string readFileBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    // A file that could not be opened puts nothing into the stream, so the result is empty, just
    // as for an empty file.
    ss << in.rdbuf();
    return ss.str();
}

void writeFileBytes(const std::filesystem::path& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::vector<SpecialFile> makeSpecialFiles(const TempDir& dir)
{
    const auto fifo = dir / "fifo.pro";
    if (::mkfifo(fifo.c_str(), 0600) != 0)
        throw std::runtime_error("cannot make a FIFO");
    const auto socketPath = dir / "socket.pro";
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    // sun_path is a fixed array and strcpy adds a terminating zero, hence >=: with the 108 bytes
    // of Linux the longest path accepted has 107.
    if (socketPath.string().size() >= sizeof address.sun_path)
        throw std::runtime_error("socket path too long");
    std::strcpy(address.sun_path, socketPath.c_str());
    int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd < 0 || ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
        throw std::runtime_error("cannot make a socket");
    ::close(fd); // the socket's file stays
    const auto link = dir / "link-to-zero.pro";
    std::filesystem::create_symlink("/dev/zero", link);
    return {
        { "FIFO without a writer", fifo },
        { "socket", socketPath },
        { "folder", dir.path() },
        { "/dev/zero", "/dev/zero" },
        { "/dev/urandom", "/dev/urandom" },
        { "link to /dev/zero", link },
    };
}

void resetProcessState()
{
    // Qualified, because the bare name would find this function again and recurse without end.
    dzt::entry::resetProcessState();
}

} // namespace dzt::test

namespace dzt::test {

namespace {

class TableProject final : public dzt::test::StubProject {
public:
    dzt::ICodecStringTable* stringTable() override { return table; }
    dzt::ICodecStringTable* table = nullptr;
};

class Library final : public dzt::MaterialServices {
public:
    dzt::ICodecMaterialLibrary* codecLibrary() override { return library; }
    dzt::ICodecMaterialLibrary* library = nullptr;
};

class Evaluator final : public dzt::FormulaServices {
public:
    dzt::ICodecNumberEvaluator* numberEvaluator() override { return evaluator; }
    dzt::ICodecNumberEvaluator* evaluator = nullptr;
};

} // namespace

void useCodecStringTable(dzt::ICodecStringTable* table)
{
    // Static, since the record keeps its address after the return. A later call swaps the table in
    // this same object.
    static TableProject project;
    project.table = table;
    dzt::services().project = table ? &project : nullptr;
}

void useCodecMaterialLibrary(dzt::ICodecMaterialLibrary* library)
{
    static Library services;
    services.library = library;
    dzt::services().materials = library ? &services : nullptr;
}

void useCodecNumberEvaluator(dzt::ICodecNumberEvaluator* evaluator)
{
    static Evaluator services;
    services.evaluator = evaluator;
    dzt::services().formulas = evaluator ? &services : nullptr;
}

} // namespace dzt::test
