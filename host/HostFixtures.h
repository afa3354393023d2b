#pragma once
// The host's part of the sanitary fixtures: the standard-fixture table it owns
// (`open --fixture-table TABLE`), made again at every project reset by a
// module of its own, a fixture's value table, and a fixture's kind set from a
// text (`open --fixture ID --kind TEXT`).

#include "platform/core/WinTypes.h"

#include <cstdio>
#include <memory>
#include <string>

class CSaniElem;

namespace dzthost {

// While it lives, every project reset places a standard-fixture table under the
// variables root, lets it read the file's "SaniTempl" node and completes its groups.
class FixtureTableHost {
public:
    FixtureTableHost();
    // False with the reader's message on standard error when the file holds no table.
    bool load(const std::string& file);
    ~FixtureTableHost();

private:
    class Module;
    std::unique_ptr<Module> m_module;
};

// The fixture's kind, code, name, sanitary values and template (its id, or "none").
void printFixtureValues(CSaniElem& fixture, std::FILE* out);

// Sets the kind of the fixture with the id from the text and prints "true" or "false"
// and its value table: 0; 1 (with the message) when no fixture has the id.
int setFixtureKind(DWORD id, const std::string& text, std::FILE* out);

} // namespace dzthost
