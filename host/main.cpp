// dzthost: the stand-in host program. It loads the library and drives its jobs
// from the command line.

#include "host/HostCommands.h"

#include <cstdio>
#include <cstring>
#include <string_view>

int main(int argc, char** argv)
{
    return dzthost::run(argc, argv);
}
