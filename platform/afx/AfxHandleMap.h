#pragma once
// The handle map of a family of wrapper objects (DCs, GDI objects, image
// lists): the permanent objects that own their handles, and temporary ones
// made for handles without one, deleted at idle. A temporary object never
// deletes its handle: it lets go of it before it is deleted.

#include <cstddef>
#include <mutex>
#include <unordered_map>

namespace dzt::afx {

// T has a member `handleField` of type H that names its handle.
template<class H, class T, H T::*handleField> class HandleMap {
public:
    HandleMap() = default;
    // The temporaries left at exit go with the map (they hold no handle of their own).
    ~HandleMap() { deleteTemporaries(); }
    HandleMap(const HandleMap&) = delete;
    HandleMap& operator=(const HandleMap&) = delete;

    T* permanent(H h)
    {
        std::lock_guard guard(m_lock);
        auto it = m_permanent.find(h);
        return it == m_permanent.end() ? nullptr : it->second;
    }
    // The temporary object of the handle, made by `make` when there is none yet.
    template<class Make> T* temporary(H h, Make make)
    {
        std::lock_guard guard(m_lock);
        T*& slot = m_temporary[h];
        if (!slot) {
            slot = make();
            slot->*handleField = h;
        }
        return slot;
    }
    // False when the handle has a permanent object already; a temporary one gives way.
    bool attach(H h, T* object)
    {
        T* gone = nullptr;
        {
            std::lock_guard guard(m_lock);
            if (m_permanent.count(h))
                return false;
            if (auto it = m_temporary.find(h); it != m_temporary.end()) {
                gone = it->second;
                m_temporary.erase(it);
            }
            m_permanent[h] = object;
        }
        release(gone);
        return true;
    }
    void detach(H h, T* object)
    {
        std::lock_guard guard(m_lock);
        if (auto it = m_permanent.find(h); it != m_permanent.end() && it->second == object)
            m_permanent.erase(it);
    }
    // Deletes the temporary objects; answers how many went.
    std::size_t deleteTemporaries()
    {
        std::unordered_map<H, T*> gone;
        {
            std::lock_guard guard(m_lock);
            gone.swap(m_temporary);
        }
        for (auto& [h, object] : gone)
            release(object);
        return gone.size();
    }
    // Tests: the temporaries go, the permanent objects lose their handles (they belong to their makers).
    void resetForTests()
    {
        deleteTemporaries();
        std::lock_guard guard(m_lock);
        for (auto& [h, object] : m_permanent)
            object->*handleField = H {};
        m_permanent.clear();
    }

private:
    static void release(T* object)
    {
        if (!object)
            return;
        object->*handleField = H {};
        delete object;
    }

    std::recursive_mutex m_lock;
    std::unordered_map<H, T*> m_permanent;
    std::unordered_map<H, T*> m_temporary;
};

} // namespace dzt::afx
