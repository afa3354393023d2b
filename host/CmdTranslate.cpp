// dzthost translate: shows what the library's translation makes of key texts.

#include "host/HostLanguage.h"

#include "base/locale/Translate.h"
#include "platform/core/Utf.h"

#include <cstdio>

namespace dzthost {

int runTranslate(const std::vector<std::string>& args)
{
    if (args.empty()) {
        std::fprintf(stderr, "dzthost translate: give one or more key texts\n");
        return 2;
    }
    for (const auto& key : args) {
        std::u16string wide = dzt::fromUtf8(key);
        std::printf("%s\n", dzt::toUtf8(translateTextW(wide.c_str())).c_str());
    }
    return 0;
}

} // namespace dzthost
