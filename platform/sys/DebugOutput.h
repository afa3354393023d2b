#pragma once
// The debug-output sink (OutputDebugString): diagnostics that are not shown
// to the user. Tests capture the lines; by default they go to standard error
// when DZT_DEBUG_OUTPUT is set and are dropped otherwise.

#include "platform/core/StateRegistration.h"
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace dzt::sys {

using DebugSink = std::function<void(std::u16string_view line)>;

void debugOutput(std::u16string_view line);
void debugOutput(std::string_view utf8Line);
// Installs a sink (empty restores the default) and answers the one before.
DebugSink setDebugSink(DebugSink sink);

// Collects every line while it lives; restores the previous sink afterwards.
class DebugCapture {
public:
    DebugCapture();
    ~DebugCapture();
    DebugCapture(const DebugCapture&) = delete;
    DebugCapture& operator=(const DebugCapture&) = delete;
    const std::vector<std::u16string>& lines() const { return m_lines; }
    // True when some line contains the text.
    bool contains(std::u16string_view text) const;

private:
    std::vector<std::u16string> m_lines;
    DebugSink m_previous;
};

} // namespace dzt::sys

void OutputDebugString(const char16_t* text);

// The store as the start-up list and the test fixture see it.
extern const dzt::StateRegistration kDebugOutputState;
