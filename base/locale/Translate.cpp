#include "base/locale/Translate.h"

#include "platform/core/CString.h"

// Until language modules are loaded every key answers itself without its context.
namespace {

CString g_result;

void stripContext(CString& s)
{
    if (s.GetLength() > 1 && s[0] == u'@') {
        int end = s.Find(u'@', 1);
        if (end > 0)
            s = s.Mid(end + 1);
    }
}

} // namespace

LPCTSTR translateTextW(LPCTSTR key)
{
    g_result = key;
    stripContext(g_result);
    return g_result;
}

LPCTSTR translateText(const char* key)
{
    g_result = CString(key);
    stripContext(g_result);
    return g_result;
}
