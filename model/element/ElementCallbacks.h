#pragma once
// Element notification callbacks: four process-wide lists, one per kind
// (0 created, 1 deleted, 2 and 3 fired by the host). Walks tolerate callbacks
// that add or remove entries: a removed entry is not called again in the walk
// in progress, an appended one is.

#include "platform/core/StateRegistration.h"
#include "platform/core/WinTypes.h"

#include <vector>

class CProElement;

using ElementCallback = void (*)(CProElement* element, DWORD data);

// Appends the callback to the kind's list; kinds other than 0 to 3 are ignored.
void addElementCallback(int kind, ElementCallback callback);
// Removes the first entry equal to the callback; unknown kinds and callbacks are ignored.
void removeElementCallback(unsigned int kind, ElementCallback callback);
// Calls the kind's callbacks in list order; kinds above 3 are ignored.
void fireElementCallbacks(unsigned int kind, CProElement* element, DWORD data);

namespace dzt::model {

constexpr unsigned int kElementCreated = 0;
constexpr unsigned int kElementDeleted = 1;

class ElementCallbacks {
public:
    static constexpr unsigned int kKinds = 4;

    static ElementCallbacks& instance();
    static void reset();

    void add(unsigned int kind, ElementCallback callback);
    void remove(unsigned int kind, ElementCallback callback);
    void fire(unsigned int kind, CProElement* element, DWORD data);
    // Live entries of the kind (0 for an unknown kind).
    int count(unsigned int kind) const;

private:
    struct List {
        // Removed entries stay as null while a walk runs, so no walk ever
        // steps onto a freed entry and indices stay valid.
        std::vector<ElementCallback> entries;
        int walking = 0;
        bool hasHoles = false;
    };
    List m_lists[kKinds];
};

} // namespace dzt::model

// The store as the start-up list and the test fixture see it.
extern const dzt::StateRegistration kElementCallbacksState;
