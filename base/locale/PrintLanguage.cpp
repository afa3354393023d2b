/*
 * Switches the material library and the wordbook to the print language and back again; each push
 * needs one matching pop, so that the two stay in step.
 */
#include "base/locale/PrintLanguage.h"

#include "base/locale/RegistrySettings.h"
#include "base/locale/SiblingLibraries.h"
#include "base/locale/Wordbook.h"
#include "platform/module/DelayLoad.h"

namespace {

dzt::module::DelayImport<void(const char16_t*)> g_matPushLanguage { dzt::siblings::mat, WORD(181) };
dzt::module::DelayImport<void()> g_matPopLanguage { dzt::siblings::mat, WORD(182) };

} // namespace

DWORD_PTR pushPrintLanguage(DWORD_PTR guard)
{
    CString language;
    // Gives "de" when no setting is stored, so the result needs no test.
    getPrintLanguage(language);
    g_matPushLanguage(language);
    pushWordbookLanguage(language);
    return guard;
}

void popPrintLanguage()
{
    g_matPopLanguage();
    popWordbookLanguage();
}
