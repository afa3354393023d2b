#pragma once
// The class library's frame window, as far as windows find their frame
// (GetParentFrame); its bars, views and command route come with them.

#include "platform/afx/CWnd.h"

class CFrameWnd : public CWnd {
    DECLARE_DYNCREATE(CFrameWnd)
public:
    CFrameWnd();
    ~CFrameWnd() override;
};
