#pragma once
// The host's commands: each is a function of its own, listed in one table.

#include <string>
#include <vector>

namespace dzthost {

struct Command {
    const char* name;
    const char* usage;
    const char* summary;
    int (*run)(const std::vector<std::string>& args);
};

// The table of commands, in the order --help lists them.
const std::vector<Command>& commands();

int run(int argc, char** argv);

} // namespace dzthost
