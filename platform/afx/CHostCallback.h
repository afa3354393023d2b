#pragma once
// The host's callback object: the host creates and owns it and hands it to
// the project; the library asks it everything it needs of the host through
// request(code, a, b, c). Arguments and the answer are pointer-wide, since
// out-values come back through a pointer passed as b and some answers are
// objects.

#include "platform/core/WinTypes.h"

class CHostCallback {
public:
    virtual ~CHostCallback();
    // Answers request `code`; 0 for a request the host does not answer.
    virtual INT_PTR request(int code, INT_PTR a, INT_PTR b, INT_PTR c) = 0;
};
