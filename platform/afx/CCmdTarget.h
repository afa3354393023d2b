#pragma once
// The class library's message maps and command targets: a table of handlers
// per class, walked up the base chain, and the command-UI state a handler of
// a command's update sets.

#include "platform/core/CObject.h"
#include "platform/win/WinUser.h"

class CCmdTarget;
class CCmdUI;
class CWnd;

// Command codes beside the control notifications.
constexpr int CN_COMMAND = 0, CN_UPDATE_COMMAND_UI = -1;

// The arguments of one delivery to a message-map handler; `result` is what the
// window answers.
struct AFX_MSGCALL {
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    void* pExtra = nullptr;
    LRESULT result = 0;
};
using AFX_PMSGTHUNK = void (*)(CCmdTarget* target, AFX_MSGCALL& call);

struct AFX_MSGMAP_ENTRY {
    UINT nMessage = 0; // 0 ends the table
    UINT nCode = 0;    // control or notify code
    UINT nID = 0;
    UINT nLastID = 0;
    const UINT* pRegistered = nullptr; // a registered message, read when the map is walked
    AFX_PMSGTHUNK pfn = nullptr;
};

struct AFX_MSGMAP {
    const AFX_MSGMAP* (*pfnGetBaseMap)() = nullptr;
    const AFX_MSGMAP_ENTRY* lpEntries = nullptr;
};

// Asked for by a caller that wants to know whether a handler exists; none is called then.
struct AFX_CMDHANDLERINFO {
    CCmdTarget* pTarget = nullptr;
};

// The extra argument of a notify handler's call.
struct AFX_NOTIFY {
    LRESULT* pResult = nullptr;
    NMHDR* pNMHDR = nullptr;
};

class CCmdTarget : public CObject {
    DECLARE_DYNAMIC(CCmdTarget)
public:
    CCmdTarget();
    ~CCmdTarget() override;

    // Routes a command, a command's update (pExtra the CCmdUI), a control
    // notification or, with MAKELONG(code, WM_NOTIFY), a notify (pExtra an
    // AFX_NOTIFY) to a handler of this object's map; false when none takes it.
    virtual BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo);

    virtual const AFX_MSGMAP* GetMessageMap() const;
    static const AFX_MSGMAP* GetThisMessageMap();

protected:
    // The handler of the map chain for a window message, or nullptr.
    const AFX_MSGMAP_ENTRY* findMessageEntry(UINT message) const;
    // The handler for a command-like entry (WM_COMMAND, WM_NOTIFY), or nullptr.
    const AFX_MSGMAP_ENTRY* findCommandEntry(UINT message, UINT code, UINT id) const;
};

// What a command's update handler sets; with m_pOther the state goes to that window.
class CCmdUI {
public:
    CCmdUI();
    virtual ~CCmdUI();

    virtual void Enable(BOOL bOn = TRUE);
    virtual void SetCheck(int nCheck = 1);
    virtual void SetRadio(BOOL bOn = TRUE);
    virtual void SetText(LPCTSTR lpszText);
    void ContinueRouting() { m_bContinueRouting = TRUE; }

    // Asks pTarget for the update; without a handler that enabled or disabled the
    // command, disables it when bDisableIfNoHndler and no command handler exists.
    // True when an update handler took it.
    BOOL DoUpdate(CCmdTarget* pTarget, BOOL bDisableIfNoHndler);

    UINT m_nID = 0;
    UINT m_nIndex = 0;
    CWnd* m_pOther = nullptr;
    BOOL m_bEnableChanged = FALSE;
    BOOL m_bContinueRouting = FALSE;
};

#define DECLARE_MESSAGE_MAP()                                                                                          \
protected:                                                                                                             \
    static const AFX_MSGMAP* GetThisMessageMap();                                                                      \
    const AFX_MSGMAP* GetMessageMap() const override;                                                                  \
                                                                                                                       \
private:

#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                                                         \
    const AFX_MSGMAP* theClass::GetMessageMap() const { return GetThisMessageMap(); }                                  \
    const AFX_MSGMAP* theClass::GetThisMessageMap()                                                                    \
    {                                                                                                                  \
        using ThisClass [[maybe_unused]] = theClass;                                                                   \
        using TheBaseClass = baseClass;                                                                                \
        static const AFX_MSGMAP_ENTRY entries[] = {

#define END_MESSAGE_MAP()                                                                                              \
    AFX_MSGMAP_ENTRY {}                                                                                                \
    }                                                                                                                  \
    ;                                                                                                                  \
    static const AFX_MSGMAP map = { &TheBaseClass::GetThisMessageMap, entries };                                       \
    return &map;                                                                                                       \
    }

// One entry: `body` runs with `self` the object and `c` the call.
#define DZT_MSG_ENTRY(msg, code, id, lastId, body)                                                                     \
    AFX_MSGMAP_ENTRY { static_cast<UINT>(msg), static_cast<UINT>(code), static_cast<UINT>(id),                         \
        static_cast<UINT>(lastId), nullptr,                                                                            \
        +[](CCmdTarget* target, [[maybe_unused]] AFX_MSGCALL& c) {                                                     \
            [[maybe_unused]] ThisClass* self = static_cast<ThisClass*>(target);                                        \
            body;                                                                                                      \
        } },

#define ON_COMMAND(id, memberFxn) DZT_MSG_ENTRY(WM_COMMAND, CN_COMMAND, id, id, self->memberFxn())
#define ON_COMMAND_RANGE(id, idLast, memberFxn)                                                                        \
    DZT_MSG_ENTRY(WM_COMMAND, CN_COMMAND, id, idLast, self->memberFxn(static_cast<UINT>(c.wParam)))
#define ON_UPDATE_COMMAND_UI(id, memberFxn)                                                                            \
    DZT_MSG_ENTRY(WM_COMMAND, CN_UPDATE_COMMAND_UI, id, id, self->memberFxn(static_cast<CCmdUI*>(c.pExtra)))
#define ON_CONTROL(code, id, memberFxn) DZT_MSG_ENTRY(WM_COMMAND, code, id, id, self->memberFxn())
#define ON_BN_CLICKED(id, memberFxn) ON_CONTROL(BN_CLICKED, id, memberFxn)
#define ON_BN_DOUBLECLICKED(id, memberFxn) ON_CONTROL(BN_DOUBLECLICKED, id, memberFxn)
#define ON_EN_CHANGE(id, memberFxn) ON_CONTROL(EN_CHANGE, id, memberFxn)
#define ON_EN_KILLFOCUS(id, memberFxn) ON_CONTROL(EN_KILLFOCUS, id, memberFxn)
#define ON_EN_SETFOCUS(id, memberFxn) ON_CONTROL(EN_SETFOCUS, id, memberFxn)
#define ON_EN_UPDATE(id, memberFxn) ON_CONTROL(EN_UPDATE, id, memberFxn)
#define ON_LBN_SELCHANGE(id, memberFxn) ON_CONTROL(LBN_SELCHANGE, id, memberFxn)
#define ON_LBN_DBLCLK(id, memberFxn) ON_CONTROL(LBN_DBLCLK, id, memberFxn)
#define ON_CBN_SELCHANGE(id, memberFxn) ON_CONTROL(CBN_SELCHANGE, id, memberFxn)
#define ON_CBN_EDITCHANGE(id, memberFxn) ON_CONTROL(CBN_EDITCHANGE, id, memberFxn)
#define ON_CBN_DROPDOWN(id, memberFxn) ON_CONTROL(CBN_DROPDOWN, id, memberFxn)
#define ON_CBN_CLOSEUP(id, memberFxn) ON_CONTROL(CBN_CLOSEUP, id, memberFxn)
#define ON_CBN_KILLFOCUS(id, memberFxn) ON_CONTROL(CBN_KILLFOCUS, id, memberFxn)
#define ON_NOTIFY(code, id, memberFxn)                                                                                 \
    DZT_MSG_ENTRY(WM_NOTIFY, code, id, id,                                                                             \
        self->memberFxn(static_cast<AFX_NOTIFY*>(c.pExtra)->pNMHDR, static_cast<AFX_NOTIFY*>(c.pExtra)->pResult))
#define ON_MESSAGE(message, memberFxn) DZT_MSG_ENTRY(message, 0, 0, 0, c.result = self->memberFxn(c.wParam, c.lParam))
#define ON_REGISTERED_MESSAGE(nMessageVariable, memberFxn)                                                             \
    AFX_MSGMAP_ENTRY { 0xC000, 0, 0, 0, &nMessageVariable, +[](CCmdTarget* target, AFX_MSGCALL& c) {                   \
        c.result = static_cast<ThisClass*>(target)->memberFxn(c.wParam, c.lParam);                                     \
    } },
