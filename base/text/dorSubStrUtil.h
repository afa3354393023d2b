#pragma once
// The separated-record builder and tokenizer over one process-wide instance.
// That instance is not re-entrant: a caller tokenizing with it must finish
// before it calls getNthToken, getNthTokenSepString, replaceNthToken or any
// other operation here, since each of them restarts the shared instance.

#include "platform/core/StateRegistration.h"
#include "base/text/CDorSubStr.h"

class dorSubStrUtil {
public:
    static void AddInit(TCHAR separator);
    static void Add(LPCTSTR field);
    static void Add(int value);
    static void Add(const double& value);
    static void AddEnd(CString& target);

    static BOOL Init(LPCTSTR text, TCHAR separator);
    static BOOL Init(LPCTSTR text, LPCTSTR separator);
    static BOOL Get(CString& target);
    static BOOL Get(int& target, bool force = false);
    static BOOL Get(double& target, bool force = false);
    static BOOL Get(bool& target, bool force = false);

    // The shared instance.
    static CDorSubStr& instance();
    // A fresh shared instance and released record buffers (for tests).
    static void resetForTests();
};

// The store as the start-up list and the test fixture see it.
extern const dzt::StateRegistration kRecordBuffersState;
