/*
 * Forwards each call to one CDorSubStr, created on first use. A record is built with AddInit, Add
 * per field and AddEnd, and read with Init followed by repeated Get. Both sequences use the same
 * object, so they must not be interleaved.
 */
#include "base/text/dorSubStrUtil.h"

CDorSubStr& dorSubStrUtil::instance()
{
    static CDorSubStr shared;
    return shared;
}

void dorSubStrUtil::resetForTests()
{
    // Assigned in place, so references already taken from instance() stay valid.
    instance() = CDorSubStr();
    CDorSubStr::resetForTests();
}

void dorSubStrUtil::AddInit(TCHAR separator)
{
    instance().AddInit(separator);
}
void dorSubStrUtil::Add(LPCTSTR field)
{
    instance().Add(field);
}
void dorSubStrUtil::Add(int value)
{
    instance().Add(value);
}
void dorSubStrUtil::Add(const double& value)
{
    instance().Add(value);
}
void dorSubStrUtil::AddEnd(CString& target)
{
    instance().AddEnd(target);
}

BOOL dorSubStrUtil::Init(LPCTSTR text, TCHAR separator)
{
    return instance().Init(text, separator);
}
BOOL dorSubStrUtil::Init(LPCTSTR text, LPCTSTR separator)
{
    return instance().Init(text, separator);
}
BOOL dorSubStrUtil::Get(CString& target)
{
    return instance().Get(target);
}
BOOL dorSubStrUtil::Get(int& target, bool force)
{
    return instance().Get(target, force);
}
BOOL dorSubStrUtil::Get(double& target, bool force)
{
    return instance().Get(target, force);
}
BOOL dorSubStrUtil::Get(bool& target, bool force)
{
    return instance().Get(target, force);
}

// constinit makes the entry ready before any dynamic initialisation runs, whatever the order of
// the source files.
constinit const dzt::StateRegistration kRecordBuffersState { "record buffers", nullptr, nullptr, &dorSubStrUtil::resetForTests };
