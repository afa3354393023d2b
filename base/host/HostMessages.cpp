/*
 * Wraps the private host messages in typed functions. Except for postHostCommand12107, which
 * targets the calling thread's main window, they check the host window afresh through hostWindow,
 * so a destroyed window is noticed at the next call. Sends wait for the host's answer, posts do
 * not.
 */
#include "base/host/HostMessages.h"

#include "base/host/CHostState.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/ThreadState.h"
#include "platform/win/WindowManager.h"

namespace {

HWND hostWindow()
{
    HWND h = getHostState()->hostMainWnd;
    return IsWindow(h) ? h : nullptr;
}

LRESULT sendToHost(UINT msg, WPARAM w, LPARAM l)
{
    HWND h = hostWindow();
    return h ? SendMessage(h, msg, w, l) : 0;
}

} // namespace

CHostTextRequest::CHostTextRequest()
    : value1(0)
    , value2(0)
    , value3(0)
    , value4(0)
    , value5(0)
    , flag(0)
{
}

void postHostUpdate(WPARAM a, LPARAM b)
{
    if (HWND h = hostWindow())
        PostMessage(h, UM_HOST_UPDATE, a, b);
}

LRESULT sendHost4D7()
{
    return sendToHost(UM_HOST_4D7, 0, 0);
}

LRESULT sendHost4E1(WPARAM a)
{
    return sendToHost(UM_HOST_4E1, a, 0);
}

CImageList* getHostTreeImageList()
{
    return reinterpret_cast<CImageList*>(sendToHost(UM_GET_TREE_IMAGELIST, 0, 0));
}

LRESULT sendHost594(WPARAM a, LPARAM b)
{
    return sendToHost(UM_HOST_594, a, b);
}

int addHostTreeImage(CBitmap* bitmap)
{
    return static_cast<int>(sendToHost(UM_ADD_TREE_IMAGE, reinterpret_cast<WPARAM>(bitmap), 0));
}

LRESULT sendHostTextRequest(int a0, int a1, const CString& text, int a3, int a4, BYTE flag)
{
    HWND h = hostWindow();
    // Nobody would own the record: do not make it.
    if (!h)
        return 0;
    // Ownership passes to the receiver with the send, so the record is not deleted here and must
    // not be touched afterwards.
    auto* record = new CHostTextRequest();
    record->text = text;
    // The arguments do not land in order: a1 goes to value4, while a3 and a4 go to value2 and
    // value3.
    record->value1 = a0;
    record->value2 = a3;
    record->value3 = a4;
    record->value4 = a1;
    record->value5 = 0;
    record->flag = flag;
    return SendMessage(h, UM_HOST_TEXT_REQUEST, reinterpret_cast<WPARAM>(record), 0);
}

LRESULT sendHost5A0(int a, int b, int c, BYTE flag)
{
    // The record can live on the stack because SendMessage returns only after the receiver has
    // handled it; a post would leave a dangling pointer.
    CHostRecord5A0 record { a, b, c, flag };
    return sendToHost(UM_HOST_5A0, reinterpret_cast<WPARAM>(&record), 0);
}

LRESULT enableHostCommand(UINT commandId, BYTE enable)
{
    return sendToHost(UM_ENABLE_HOST_COMMAND, commandId, enable);
}

void postHostCommand12107()
{
    HWND h = dzt::win::threadMainWindow();
    if (IsWindow(h))
        PostMessage(h, WM_COMMAND, kHostCommand12107, 0);
}
