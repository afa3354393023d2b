#pragma once
// The library's export table: what the host finds by ordinal and by name.
// Every row names the function, the ELF symbol that carries it and its
// address; the module table reads the ordinals from DztOrdinalExports when it
// loads the library, and the library registers them itself at attach when the
// host linked it instead.

#include "platform/core/WinTypes.h"
#include "platform/module/ModuleTable.h"

#include <span>

namespace dzt::entry {

struct LibraryExport {
    WORD ordinal; // 0: exported by name only
    // By-name rows: the name GetProcAddress answers to (the plain C name, or the
    // symbol for a class member). Other rows: the function's name, for messages.
    const char* name;
    const char* symbol; // the symbol that carries the export
    FARPROC (*address)(); // the function's address; null for a constructor, found by symbol
    bool byName;
};

// Every export, ordinal rows ascending, then the rows exported by name only.
std::span<const LibraryExport> libraryExports();

// The ordinal rows as the module table reads them (the exported
// DztOrdinalExports), ended by {0, nullptr}.
std::span<const dzt::module::OrdinalExport> ordinalTable();

// Registers the ordinals for the library's own module (the host calls the
// entry with it); false for a stale handle or a row whose symbol is missing.
bool registerLibraryExports(HMODULE library);

} // namespace dzt::entry
