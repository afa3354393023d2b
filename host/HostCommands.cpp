#include "host/HostCommands.h"

#include <cstdio>
#include <string_view>

#ifndef DZT_VERSION
#define DZT_VERSION "0.1.0"
#endif

namespace dzthost {

namespace {

int printHelp()
{
    std::printf("usage: dzthost [--version] [--help] COMMAND [ARGS...]\n\ncommands:\n");
    for (const auto& c : commands())
        std::printf("  %-40s %s\n", c.usage, c.summary);
    return 0;
}

} // namespace

const std::vector<Command>& commands()
{
    static const std::vector<Command> table = {
    };
    return table;
}

int run(int argc, char** argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty() || args[0] == "--help" || args[0] == "-h")
        return printHelp();
    if (args[0] == "--version") {
        std::printf("dzthost %s (stand-in host of libDZTBase)\n", DZT_VERSION);
        return 0;
    }
    for (const auto& c : commands())
        if (args[0] == c.name)
            return c.run(std::vector<std::string>(args.begin() + 1, args.end()));
    std::fprintf(stderr, "dzthost: unknown command '%s' (see dzthost --help)\n", args[0].c_str());
    return 2;
}

} // namespace dzthost
