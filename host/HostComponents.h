#pragma once
// The layered component a host command works on, found by its code in the
// catalogue of the project the command opened.

#include <string>

class CBauteilElementB;

namespace dzthost {

// Loads FILE as `dzthost open` does and answers the layered component CODE names;
// nullptr, after saying why on standard error under the command's name, when the
// project does not load or no layered component (not one given by its U-value) has it.
CBauteilElementB* openLayeredComponent(const char* command, const std::string& file, const std::string& code);

} // namespace dzthost
