#pragma once
// Runs a program of the build through the shell, for the tests of command lines.

#include "tests/testkit/TestSupport.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace dzt::test {

// The command's standard output and error together; status is its wait status (-1 when it
// could not be started).
inline std::string runCommand(const std::string& command, int& status)
{
    const std::string line = command + " 2>&1";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(line.c_str(), "r"), pclose);
    std::string out;
    char buf[256];
    size_t n = 0;
    while (pipe && (n = std::fread(buf, 1, sizeof buf, pipe.get())) > 0)
        out.append(buf, n);
    status = pipe ? pclose(pipe.release()) : -1;
    return out;
}

// The exit code of a wait status; -1 when the program did not exit.
inline int exitCodeOf(int status)
{
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The lines of a program's output, without their line feeds.
inline std::vector<std::string> linesOf(const std::string& out)
{
    std::vector<std::string> lines;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// " --script 'PATH'" for the script written into dir as "s.txt"; empty (no script given) for an empty script.
inline std::string scriptOption(const TempDir& dir, const std::string& script)
{
    if (script.empty())
        return {};
    writeFileBytes(dir / "s.txt", script);
    return " --script '" + (dir / "s.txt").string() + "'";
}

#ifdef DZT_BIN_DIR
// The resource script compiled into the module by the build's resource compiler: the
// compiler's output; exitCode as for runDzthost.
inline std::string compileResources(const std::filesystem::path& rc, const std::filesystem::path& module, int& exitCode)
{
    int status = 0;
    std::string out
        = runCommand(std::string(DZT_BIN_DIR) + "/dztrescomp '" + rc.string() + "' '" + module.string() + "'", status);
    exitCode = exitCodeOf(status);
    return out;
}

// The stand-in host's COMMAND with ARGUMENTS (already quoted); exitCode is its exit
// code, -1 when it did not exit.
inline std::string runDzthost(const std::string& command, const std::string& arguments, int& exitCode)
{
    int status = 0;
    std::string out = runCommand(std::string(DZT_BIN_DIR) + "/dzthost " + command + " " + arguments, status);
    exitCode = exitCodeOf(status);
    return out;
}

// The stand-in host's "open" with ARGUMENTS (already quoted); status as for runCommand.
inline std::string runDzthostOpen(const std::string& arguments, int& status)
{
    return runCommand(std::string(DZT_BIN_DIR) + "/dzthost open " + arguments, status);
}
#endif

// The path in single quotes, one word for the shell.
inline std::string shellQuoted(const std::filesystem::path& path)
{
    return "'" + path.string() + "'";
}

} // namespace dzt::test
