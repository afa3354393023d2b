#pragma once
// The host's language start-up: the company and application names for the
// registry paths, then the user-interface language (--lang, else the
// environment key's language, else German).

#include <string>
#include <vector>

namespace dzthost {

struct LanguageOptions {
    std::string language; // --lang CODE; empty: from the environment key, else "de"
    std::string company = "Dorvan GmbH"; // --company NAME
    std::string product = "dzthost"; // --product NAME
};

// Takes --lang, --company and --product (each with its value) out of the
// arguments, wherever they stand before a "--"; false with a message in error
// when a value is missing.
bool extractLanguageOptions(std::vector<std::string>& args, LanguageOptions& options, std::string& error);
// The lines --help shows for these options, with the defaults.
std::string languageOptionsHelp();
// Hands the library the names and loads the language; answers the language code asked for.
std::string startLanguage(const LanguageOptions& options);

// dzthost translate [--lang CODE] TEXT...: each key text's translation on its own line.
int runTranslate(const std::vector<std::string>& args);

} // namespace dzthost
