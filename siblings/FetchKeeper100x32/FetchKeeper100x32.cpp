// Stand-in of the library-files manager of the product family: its start-up
// exports and the file access over local files only (there is no network).

#define DZT_SIBLING_NAME u"FetchKeeper100x32"
#include "siblings/common/SiblingStartup.h"

#include "platform/sys/Path.h"

class __attribute__((visibility("default"))) dorLibraryFilesManager {
public:
    // True when the file or folder is available at the path; nothing is fetched here.
    static bool accessFile(const char16_t* path);
};

bool dorLibraryFilesManager::accessFile(const char16_t* path)
{
    logCall(u"accessFile", textOrNull(path));
    return path && dzt::sys::pathExists(path);
}
