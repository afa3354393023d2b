#pragma once
// The library's globals are made from one ordered list, not by the link order
// of its files: every folder hands over the registrations of its stores, and
// this list puts them in the order of construction. The entry routine creates
// them from the top at attach and destroys them from the bottom at detach; the
// test fixture resets them from the bottom. Each store's accessor also makes it
// on first use, so code used before the entry routine (tests) finds it.

#include "platform/core/StateRegistration.h"

#include <functional>
#include <span>
#include <string_view>

namespace dzt::entry {

// Every registration, in the order of construction.
std::span<const StateRegistration* const> startupEntries();
// The registrations the folders hand over that the list does not name, and the
// names of the list that no folder registers; both are empty in a sound build.
std::vector<std::string_view> unorderedRegistrations();
std::vector<std::string_view> unregisteredNames();

// Creates every store in list order.
void runStartup();
// Destroys every store in reverse list order.
void runTeardown();
// Brings every store back to its start, in reverse list order.
void resetProcessState();

// Sees each store the list creates (true) or destroys (false); empty removes it.
void setStartupObserver(std::function<void(const char* name, bool created)> observer);

} // namespace dzt::entry
