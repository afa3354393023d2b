#pragma once
// The library's globals are made from one ordered list, not by the link order
// of its files: the entry routine creates them from the top at attach and
// destroys them from the bottom at detach. Each global's accessor also makes
// it on first use, so code used before the entry routine (tests) finds it.
// A new global gets its row at its place in kStartupEntries.

#include <functional>
#include <span>

namespace dzt::entry {

struct StartupEntry {
    const char* name;
    void (*create)(); // makes the global when it does not exist yet
    void (*destroy)(); // destroys it when it exists
};

// The list, in the order of construction.
std::span<const StartupEntry> startupEntries();

// Creates every global in list order.
void runStartup();
// Destroys every global in reverse list order.
void runTeardown();

// Sees each entry as it is created (true) or destroyed (false); empty removes it.
void setStartupObserver(std::function<void(const char* name, bool created)> observer);

} // namespace dzt::entry
