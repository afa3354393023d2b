/*
 * Checks the wrappers that turn typed calls into numbered requests to the host's callback object.
 * FakeProject is set as the current host project and hands out FakeCallback, which records the
 * code and the three arguments and then runs the test's answer function. A result can come back in
 * two ways, as the return value or through an address passed in b, and the tests cover how each
 * wrapper combines them. Further tests cover a missing callback or project, the tree filter
 * service, and the view page calls that also reach the project itself.
 */
#include "base/host/HostRequests.h"
#include "tests/testkit/StubProject.h"

#include "base/services/ServiceRecord.h"
#include "base/services/TreeUiServices.h"
#include "base/host/IHostDocument.h"
#include "base/host/IHostProject.h"
#include "platform/afx/CHostCallback.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

struct Call {
    int code;
    INT_PTR a, b, c;
};

class FakeCallback : public CHostCallback {
public:
    ~FakeCallback() override = default;
    INT_PTR request(int code, INT_PTR a, INT_PTR b, INT_PTR c) override
    {
        calls.push_back({ code, a, b, c });
        // The call is recorded before it is answered, so requests count even when no answer
        // function is set. Without one the host answers 0 and leaves b untouched.
        return answer ? answer(code, a, b, c) : 0;
    }
    std::vector<Call> calls;
    std::function<INT_PTR(int, INT_PTR, INT_PTR, INT_PTR)> answer;
};

class FakeProject : public dzt::test::StubProject {
public:
    CHostCallback* hostCallback() override { return callback; }
    void addViewPage(proEleViewParam* page) override { pages.push_back(page); }
    void setViewParamVisible(CRuntimeClass* cls, BOOL visible) override
    {
        visibleClass = cls;
        visibleFlag = visible;
    }
    CHostCallback* callback = nullptr;
    std::vector<proEleViewParam*> pages;
    CRuntimeClass* visibleClass = nullptr;
    // Starts as neither TRUE nor FALSE, so a test can tell that the project was really called,
    // even with FALSE.
    BOOL visibleFlag = -1;
};

class HostRequestsTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Tests switch the callback off by setting this pointer to null; the FakeCallback object
        // stays alive, so its call list can still be checked.
        project.callback = &callback;
        dzt::host::setCurrentHostProject(&project);
    }
    FakeCallback callback;
    FakeProject project;
};

// Without a callback object nothing is sent and every request answers "nothing".
TEST_F(HostRequestsTest, WithoutCallbackEveryRequestAnswersNothing)
{
    project.callback = nullptr;
    EXPECT_EQ(hostGetCurrentElement(), nullptr);
    EXPECT_EQ(hostGetActiveModuleId(), 0);
    EXPECT_TRUE(hostGetProductName().IsEmpty());
    EXPECT_EQ(hostGetTreeCtrl(nullptr), nullptr);
    EXPECT_EQ(hostGetTreeCursor(), nullptr);
    EXPECT_EQ(hostHasProductFlags(0, 1), 0);
    EXPECT_EQ(hostGetElementViewPage(5), 0);
    hostNavigateTo(nullptr);
    setViewPagesVisible(nullptr, TRUE);
    // Second case: now there is no project to ask for a callback at all, and the answer is still
    // 0.
    dzt::host::setCurrentHostProject(nullptr);
    EXPECT_EQ(hostQuery1725(), 0);
    EXPECT_TRUE(callback.calls.empty());
}

// One wrapper call and the request it must produce. When bIsAddress is set, the row's b is not
// compared.
struct ArgsRow {
    const char* name;
    std::function<void()> call;
    int code;
    INT_PTR a;
    bool bIsAddress; // b carries an out-pointer
    INT_PTR b;
};

// Its address stands in for elements, modules, tree items and controls. The tests compare the
// address and never use it as such an object.
int g_marker;

// Each wrapper sends its code with its arguments in a, b and c.
TEST_F(HostRequestsTest, WrappersSendTheirCodesAndArguments)
{
    auto* element = reinterpret_cast<CProElement*>(&g_marker);
    // In the "module state" row the argument 7 arrives as 1 and in the "off" row 0 stays 0, so the
    // wrapper reduces its flag to 0 or 1. "navigate" sends its pointer in b and leaves a at 0,
    // unlike "module destroyed" and "delete item", which use a.
    const ArgsRow rows[] = {
        { "product flags", [] { hostHasProductFlags(0x10, 0x2); }, 1724, 0x10, false, 0x2 },
        { "1725", [] { hostQuery1725(); }, 1725, 0, false, 0 },
        { "module destroyed", [] { hostModuleDestroyed(reinterpret_cast<CZtExtensionModule*>(&g_marker)); }, 1726,
            reinterpret_cast<INT_PTR>(&g_marker), false, 0 },
        { "1727", [] { hostQuery1727(); }, 1727, 0, false, 0 },
        { "active module", [] { hostGetActiveModuleId(); }, 1729, 0, true, 0 },
        { "module state", [] { hostSetModuleState(16, 7); }, 1730, 16, false, 1 },
        { "module state off", [] { hostSetModuleState(16, 0); }, 1730, 16, false, 0 },
        { "view page", [] { hostGetElementViewPage(99); }, 1731, 99, true, 0 },
        { "1732", [] { hostQuery1732(); }, 1732, 0, false, 0 },
        { "delete item", [] { hostDeleteTreeItem(reinterpret_cast<HTREEITEM>(&g_marker)); }, 1734,
            reinterpret_cast<INT_PTR>(&g_marker), false, 0 },
        { "tree ctrl", [=] { hostGetTreeCtrl(element); }, 1735, reinterpret_cast<INT_PTR>(&g_marker), true, 0 },
        { "fill tree", [=] { hostFillTreeCtrl(reinterpret_cast<CWBTreeCtrl*>(8), element); }, 1736, 8, false,
            reinterpret_cast<INT_PTR>(&g_marker) },
        { "cursor", [] { hostGetTreeCursor(); }, 1738, 0, true, 0 },
        { "current element", [] { hostGetCurrentElement(); }, 1739, 0, false, 0 },
        { "navigate", [] { hostNavigateTo(reinterpret_cast<CAusgabeEintrag*>(&g_marker)); }, 1740, 0, false,
            reinterpret_cast<INT_PTR>(&g_marker) },
        { "product name", [] { hostGetProductName(); }, 1741, 0, true, 0 },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Emptied per row, so the size check below proves that this one wrapper sent exactly one
        // request.
        callback.calls.clear();
        row.call();
        ASSERT_EQ(callback.calls.size(), 1u);
        const Call& c = callback.calls[0];
        EXPECT_EQ(c.code, row.code);
        EXPECT_EQ(c.a, row.a);
        // The address of the wrapper's out variable cannot be known beforehand, so the test asks
        // just that it is not null.
        if (row.bIsAddress)
            EXPECT_NE(c.b, 0);
        else
            EXPECT_EQ(c.b, row.b);
        EXPECT_EQ(c.c, 0);
    }
}

TEST_F(HostRequestsTest, OutValuesComeBackThroughB)
{
    // Plays a host that knows six requests by writing through b or by its return value. Active
    // module, view page, cursor and product name are written while the return value stays 0, so
    // those wrappers must take the value without looking at the return.
    callback.answer = [](int code, INT_PTR, INT_PTR b, INT_PTR) -> INT_PTR {
        if (code == HR_ACTIVE_MODULE_ID)
            *reinterpret_cast<int*>(b) = 16;
        if (code == HR_ELEMENT_VIEW_PAGE)
            *reinterpret_cast<int*>(b) = 4503;
        if (code == HR_GET_TREE_CURSOR)
            *reinterpret_cast<HCURSOR*>(b) = reinterpret_cast<HCURSOR>(0x44);
        if (code == HR_GET_TREE_CTRL) {
            *reinterpret_cast<CWBTreeCtrl**>(b) = reinterpret_cast<CWBTreeCtrl*>(&g_marker);
            // The tree control needs both parts: the pointer written through b and an answer other
            // than 0.
            return 1;
        }
        if (code == HR_CURRENT_ELEMENT)
            return reinterpret_cast<INT_PTR>(&g_marker);
        if (code == HR_HAS_PRODUCT_FLAGS)
            return 5;
        if (code == HR_GET_PRODUCT_NAME) {
            auto* buf = reinterpret_cast<char16_t*>(b);
            const char16_t name[] = u"DorvanZT";
            // std::end of the array lies behind the terminating null, so the terminator is copied
            // as well.
            std::copy(std::begin(name), std::end(name), buf);
        }
        return 0;
    };
    EXPECT_EQ(hostGetActiveModuleId(), 16);
    EXPECT_EQ(hostGetElementViewPage(3), 4503);
    EXPECT_EQ(hostGetTreeCursor(), reinterpret_cast<HCURSOR>(0x44));
    EXPECT_EQ(hostGetTreeCtrl(nullptr), reinterpret_cast<CWBTreeCtrl*>(&g_marker));
    EXPECT_EQ(hostGetCurrentElement(), reinterpret_cast<CProElement*>(&g_marker));
    // The host answered 5; the wrapper turns an answer other than 0 into 1.
    EXPECT_EQ(hostHasProductFlags(0, 1), 1);
    EXPECT_EQ(hostGetProductName(), CString(u"DorvanZT"));
}

// A host that answers "yes" without writing the out-pointer yields null, not garbage.
TEST_F(HostRequestsTest, TreeCtrlAnswerWithoutOutValueIsNull)
{
    // Claims success but writes nothing. The results can be null and 0 just because the wrappers
    // preset their out variables before sending.
    callback.answer = [](int, INT_PTR, INT_PTR, INT_PTR) -> INT_PTR { return 1; };
    EXPECT_EQ(hostGetTreeCtrl(nullptr), nullptr);
    EXPECT_EQ(hostGetTreeCursor(), nullptr);
    EXPECT_EQ(hostGetActiveModuleId(), 0);
}

TEST_F(HostRequestsTest, TreeCtrlWithZeroAnswerIsNullEvenWhenWritten)
{
    callback.answer = [](int, INT_PTR, INT_PTR b, INT_PTR) -> INT_PTR {
        *reinterpret_cast<CWBTreeCtrl**>(b) = reinterpret_cast<CWBTreeCtrl*>(&g_marker);
        // The pointer is written, yet the answer 0 says there is no tree, and the answer wins.
        return 0;
    };
    EXPECT_EQ(hostGetTreeCtrl(nullptr), nullptr);
}

// Regression: a host that fills the whole name buffer without a terminator still yields 511 characters.
TEST_F(HostRequestsTest, ProductNameIsCutAtTheBufferEnd)
{
    callback.answer = [](int, INT_PTR, INT_PTR b, INT_PTR) -> INT_PTR {
        auto* buf = reinterpret_cast<char16_t*>(b);
        // Fills all kHostProductNameChars places, leaving no null in the buffer. The wrapper has
        // to end the text itself, which costs the last character.
        std::fill(buf, buf + kHostProductNameChars, u'x');
        return 0;
    };
    EXPECT_EQ(hostGetProductName().GetLength(), kHostProductNameChars - 1);
}

TEST_F(HostRequestsTest, TreeFilterIsRecomputedOnTheTreeThatShowsTheElement)
{
    // Stands in for the service that recomputes the filter and notes which tree it was given.
    struct Tree : dzt::TreeUiServices {
        void updateFilterVisibility(CWBTreeCtrl* t) override { recomputed.push_back(t); }
        std::vector<CWBTreeCtrl*> recomputed;
    } tree;
    dzt::services().treeUi = &tree;
    std::vector<CWBTreeCtrl*>& recomputed = tree.recomputed;
    // No answer function is set yet, so the tree request yields null and the service must not be
    // called.
    hostUpdateTreeFilter(nullptr);
    EXPECT_TRUE(recomputed.empty());
    callback.answer = [](int, INT_PTR, INT_PTR b, INT_PTR) -> INT_PTR {
        *reinterpret_cast<CWBTreeCtrl**>(b) = reinterpret_cast<CWBTreeCtrl*>(&g_marker);
        return 1;
    };
    // Now the host names a tree, and the same call passes exactly that one on to the service.
    hostUpdateTreeFilter(nullptr);
    ASSERT_EQ(recomputed.size(), 1u);
    EXPECT_EQ(recomputed[0], reinterpret_cast<CWBTreeCtrl*>(&g_marker));
}

TEST_F(HostRequestsTest, ViewPagesGoToTheProjectAndTheHostIsTold)
{
    auto* page = reinterpret_cast<proEleViewParam*>(&g_marker);
    addProjectViewPage(page);
    ASSERT_EQ(project.pages.size(), 1u);
    EXPECT_EQ(project.pages[0], page);
    auto* cls = reinterpret_cast<CRuntimeClass*>(&g_marker);
    setViewPagesVisible(cls, FALSE);
    EXPECT_EQ(project.visibleClass, cls);
    EXPECT_EQ(project.visibleFlag, FALSE);
    // One request for two calls: adding a page tells the host nothing, while changing the
    // visibility does.
    ASSERT_EQ(callback.calls.size(), 1u);
    EXPECT_EQ(callback.calls[0].code, HR_VIEW_PAGES_CHANGED);

    // Without a callback the project still changes and nothing is sent.
    project.callback = nullptr;
    setViewPagesVisible(cls, TRUE);
    EXPECT_EQ(project.visibleFlag, TRUE);
    // Still the single request from before the callback was removed.
    EXPECT_EQ(callback.calls.size(), 1u);
}

} // namespace
