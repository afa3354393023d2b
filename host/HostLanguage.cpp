/*
 * Takes the language options out of the command line and starts the library's user-interface
 * language from them. extractLanguageOptions fills a LanguageOptions whose unset members keep
 * their defaults, and startLanguage reads that structure afterwards. languageOptionsHelp builds
 * its text from a fresh one, so the company and product it shows are the defaults in use.
 */
#include "host/HostLanguage.h"

#include "base/locale/LanguageModule.h"
#include "base/locale/RegistrySettings.h"
#include "platform/core/CString.h"
#include "platform/core/Utf.h"

namespace dzthost {

bool extractLanguageOptions(std::vector<std::string>& args, LanguageOptions& options, std::string& error)
{
    for (std::size_t i = 0; i < args.size();) {
        const std::string& name = args[i];
        if (name == "--")
            break;
        std::string* target = name == "--lang" ? &options.language
            : name == "--company"              ? &options.company
            : name == "--product"              ? &options.product
                                               : nullptr;
        if (!target) {
            ++i;
            continue;
        }
        if (i + 1 >= args.size() || args[i + 1].empty()) {
            error = name + " needs a value";
            return false;
        }
        *target = args[i + 1];
        // The index stays where it is, because erasing moves the next argument to i: with
        // "--lang", "en", "x" and i = 0, "x" is then at 0. name refers into args, so it must not
        // be read after this.
        args.erase(args.begin() + static_cast<std::ptrdiff_t>(i), args.begin() + static_cast<std::ptrdiff_t>(i) + 2);
    }
    return true;
}

std::string languageOptionsHelp()
{
    LanguageOptions defaults;
    return "  --lang CODE                              user-interface language (default: the environment key's\n"
           "                                           \"Lang\", else de); accepted by every command\n"
           "  --company NAME                           company of the registry paths (default \""
        + defaults.company
        + "\")\n  --product NAME                           application of the registry paths (default \""
        + defaults.product + "\")\n";
}

std::string startLanguage(const LanguageOptions& options)
{
    CString company(dzt::fromUtf8(options.company));
    CString product(dzt::fromUtf8(options.product));
    // The names go in before the language is looked up, since the registry paths are made from
    // them.
    setRegCompanyAndApplication(company, product);
    CString code(dzt::fromUtf8(options.language));
    if (code.IsEmpty() && !getProgramLanguage(code))
        code = u"de";
    // Catches a lookup that succeeded but left the code empty.
    if (code.IsEmpty())
        code = u"de";
    initLanguage(0, code);
    return code.toUtf8();
}

} // namespace dzthost
