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

#if defined(DZT_SANITIZE)
// fontconfig keeps its configuration and caches until exit without freeing
// them; those blocks are not ours to release.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
// The suppressed blocks are no finding: their count on standard error would only mix into the command's output.
extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }
#endif
