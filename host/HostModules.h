#pragma once
// The host's start-up after the language: every extension module registers
// what it brings, the library's own first (it heads the project's list).

namespace dzthost {

void registerExtensionModules();

} // namespace dzthost
