/*
 * Keeps lists of function pointers, one per kind, and calls a list in order on request. The free
 * functions at the end forward to one shared instance, which the state registration can create
 * early and replace with an empty one. Walks may nest: a removal during a walk only nulls its
 * entry, and the outermost walk of that list erases the nulls.
 */
#include "model/element/ElementCallbacks.h"

#include <algorithm>

namespace dzt::model {

ElementCallbacks& ElementCallbacks::instance()
{
    static ElementCallbacks callbacks;
    return callbacks;
}

void ElementCallbacks::reset()
{
    // The assignment also zeroes the walking counters, so no walk may be running: the count of a
    // walk in progress would drop to -1 at its end.
    instance() = ElementCallbacks();
}

void ElementCallbacks::add(unsigned int kind, ElementCallback callback)
{
    if (kind >= kKinds || !callback)
        return;
    // Duplicates are kept: a callback added twice is called twice and needs two removals.
    m_lists[kind].entries.push_back(callback);
}

void ElementCallbacks::remove(unsigned int kind, ElementCallback callback)
{
    if (kind >= kKinds || !callback)
        return;
    List& list = m_lists[kind];
    auto it = std::find(list.entries.begin(), list.entries.end(), callback);
    if (it == list.entries.end())
        return;
    if (list.walking > 0) {
        *it = nullptr;
        list.hasHoles = true;
    } else {
        list.entries.erase(it);
    }
}

void ElementCallbacks::fire(unsigned int kind, CProElement* element, DWORD data)
{
    if (kind >= kKinds)
        return;
    List& list = m_lists[kind];
    ++list.walking;
    // The size is read anew at every step: entries appended by a callback are called in this walk.
    for (std::size_t i = 0; i < list.entries.size(); ++i) {
        // The pointer is copied first because a callback that adds an entry can reallocate the
        // vector.
        if (ElementCallback callback = list.entries[i])
            callback(element, data);
    }
    if (--list.walking == 0 && list.hasHoles) {
        std::erase(list.entries, nullptr);
        list.hasHoles = false;
    }
}

int ElementCallbacks::count(unsigned int kind) const
{
    if (kind >= kKinds)
        return 0;
    const auto& entries = m_lists[kind].entries;
    return static_cast<int>(std::count_if(entries.begin(), entries.end(), [](ElementCallback c) { return c; }));
}

} // namespace dzt::model

void addElementCallback(int kind, ElementCallback callback)
{
    if (kind < 0)
        return;
    dzt::model::ElementCallbacks::instance().add(static_cast<unsigned int>(kind), callback);
}

void removeElementCallback(unsigned int kind, ElementCallback callback)
{
    dzt::model::ElementCallbacks::instance().remove(kind, callback);
}

void fireElementCallbacks(unsigned int kind, CProElement* element, DWORD data)
{
    dzt::model::ElementCallbacks::instance().fire(kind, element, data);
}

constinit const dzt::StateRegistration kElementCallbacksState { "element callbacks", +[] { (void)dzt::model::ElementCallbacks::instance(); }, &dzt::model::ElementCallbacks::reset, &dzt::model::ElementCallbacks::reset };
