/*
 * Passes a delivery to the observers and then to its timer procedure or window procedure. The
 * observers are function and context pairs in one process-wide list under a mutex, which is held
 * only to read or change the list, not while an observer or procedure runs.
 */
#include "platform/win/Dispatch.h"

#include "platform/sys/SystemInfo.h"
#include "platform/win/WindowManager.h"

#include <algorithm>
#include <mutex>
#include <utility>
#include <vector>

namespace dzt::win {

namespace {

struct Observers {
    std::mutex lock;
    std::vector<std::pair<DeliveryObserver, void*>> rows;
};

Observers& observers()
{
    static Observers* o = new Observers;
    return *o;
}

// The observers run from a copy, outside the lock, so one may add or remove observers without
// deadlock. Such a change counts from the next delivery: an observer removed during this round may
// still be called in it.
void notify(const Delivery& d)
{
    auto& o = observers();
    std::vector<std::pair<DeliveryObserver, void*>> rows;
    {
        std::lock_guard guard(o.lock);
        if (o.rows.empty())
            return;
        rows = o.rows;
    }
    for (auto& [observer, context] : rows)
        observer(d, context);
}

} // namespace

LRESULT deliver(const Delivery& d)
{
    // The window is not looked up on this path, so a timer without a window works too.
    if (d.timerProc) {
        notify(d);
        d.timerProc(d.window, WM_TIMER, d.wParam, d.time);
        return 0;
    }
    Window* w = WindowManager::instance().find(d.window);
    if (!w) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    // An observer may replace the procedure (the class library takes a new window
    // at its first message) or destroy the window.
    notify(d);
    w = WindowManager::instance().find(d.window);
    if (!w)
        return 0;
    // Nothing of the record is touched after the call: the procedure may destroy it.
    WNDPROC proc = w->proc;
    return proc ? proc(d.window, d.message, d.wParam, d.lParam)
                : DefWindowProc(d.window, d.message, d.wParam, d.lParam);
}

void addDeliveryObserver(DeliveryObserver observer, void* context)
{
    auto& o = observers();
    std::lock_guard guard(o.lock);
    // The pair is compared as a whole, so one function with two contexts counts as two observers.
    if (std::find(o.rows.begin(), o.rows.end(), std::make_pair(observer, context)) == o.rows.end())
        o.rows.emplace_back(observer, context);
}

void removeDeliveryObserver(DeliveryObserver observer, void* context)
{
    auto& o = observers();
    std::lock_guard guard(o.lock);
    std::erase(o.rows, std::make_pair(observer, context));
}

void resetDeliveryObserversForTests()
{
    auto& o = observers();
    std::lock_guard guard(o.lock);
    o.rows.clear();
}

} // namespace dzt::win

constinit const dzt::StateRegistration kDeliveryObserversState { "delivery observers", nullptr, nullptr,
    &dzt::win::resetDeliveryObserversForTests };
