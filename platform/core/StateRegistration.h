#pragma once
// A process-wide store as the library's start-up and the test fixture see it.
// Each store declares its registration beside itself; each folder hands its
// registrations over in one explicit register...State() function, in no
// particular order; the library's entry orders them in its start-up list.
//
//     constinit const dzt::StateRegistration kClipboardState {
//         "clipboard", nullptr, &Clipboard::resetForTests, &Clipboard::resetForTests };

#include <span>
#include <string_view>
#include <vector>

namespace dzt {

struct StateRegistration {
    const char* name;
    void (*create)(); // makes the store ready and empty; null: made on first use
    void (*destroy)(); // destroys or empties it at unload; null: nothing to release
    void (*reset)(); // back to its start for the next test; null: nothing changes between tests
};

// The registrations handed over by the folders.
class StateRegistrations {
public:
    void add(const StateRegistration& registration) { m_rows.push_back(&registration); }
    std::span<const StateRegistration* const> all() const { return m_rows; }
    // The registration of the name, or null.
    const StateRegistration* find(std::string_view name) const
    {
        for (const StateRegistration* row : m_rows) {
            if (name == row->name)
                return row;
        }
        return nullptr;
    }

private:
    std::vector<const StateRegistration*> m_rows;
};

} // namespace dzt
