#pragma once
// Child positions over an element list: the index plus one, so an empty
// position is null and a stale one only runs off the end of the list. Shared by
// the element base and by the roots that show a list of their own as children.

#include "model/element/CProElement.h"
#include "platform/core/Position.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace dzt::model {

inline POSITION positionOfIndex(std::size_t index)
{
    return reinterpret_cast<POSITION>(static_cast<std::uintptr_t>(index + 1));
}

inline std::size_t indexOfPosition(POSITION position)
{
    return static_cast<std::size_t>(reinterpret_cast<std::uintptr_t>(position)) - 1;
}

template<class T> CProElement* elementOf(const std::unique_ptr<T>& p)
{
    return p.get();
}

template<class T> CProElement* elementOf(T* p)
{
    return p;
}

// The position of the first element at or after `from` that matches; null when none does.
template<class List, class Match> POSITION firstMatchPosition(const List& list, std::size_t from, Match match)
{
    for (std::size_t i = from; i < list.size(); ++i) {
        if (match(elementOf(list[i])))
            return positionOfIndex(i);
    }
    return nullptr;
}

// The element at the position; the position moves to the next match or becomes empty.
template<class List, class Match> CProElement* stepMatchPosition(const List& list, POSITION& position, Match match)
{
    const std::size_t index = position ? indexOfPosition(position) : list.size();
    if (index >= list.size()) {
        position = nullptr;
        return nullptr;
    }
    position = firstMatchPosition(list, index + 1, match);
    return elementOf(list[index]);
}

// The type filter of child iteration: 0 matches any element.
inline auto ofType(enProType filter)
{
    return [filter](const CProElement* e) { return filter == 0 || e->getType() == filter; };
}

} // namespace dzt::model
