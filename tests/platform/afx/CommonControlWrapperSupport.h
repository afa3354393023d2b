#pragma once
// A visible owner window with an object, for the common-control wrappers, and fixed text metrics.

#include "platform/afx/CWnd.h"
#include "platform/gdi/TextLayout.h"
#include "platform/win/MessageQueue.h"

#include <gtest/gtest.h>

namespace afxtest {

class OwnerTest : public testing::Test {
protected:
    void SetUp() override
    {
        dzt::gdi::setFixedMetrics(8);
        ASSERT_TRUE(owner.CreateEx(0, AFX_WND, u"Owner", WS_POPUP | WS_VISIBLE, 100, 100, 400, 300, nullptr, nullptr));
        dzt::win::pumpUntilIdle();
    }
    void TearDown() override { owner.DestroyWindow(); }

    CWnd owner;
};

} // namespace afxtest
