/*
 * Sends each diagnostic line to one process-wide sink, or, when none is set, to standard error if
 * DZT_DEBUG_OUTPUT exists in the environment.
 */
#include "platform/sys/DebugOutput.h"

#include "platform/core/Utf.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace dzt::sys {

namespace {

std::mutex g_mutex;
DebugSink g_sink;

} // namespace

void debugOutput(std::u16string_view line)
{
    DebugSink sink;
    {
        // Only the copy is made under the lock; the sink runs after it is released, so a sink may
        // itself call debugOutput or setDebugSink without deadlock.
        std::lock_guard lock(g_mutex);
        sink = g_sink;
    }
    if (sink) {
        sink(line);
        return;
    }
    // The environment is read once, at the first line that finds no sink; later changes to the
    // variable have no effect.
    static const bool toStderr = std::getenv("DZT_DEBUG_OUTPUT") != nullptr;
    if (toStderr) {
        std::string text = toUtf8(line);
        std::fprintf(stderr, "%s%s", text.c_str(), (text.empty() || text.back() != '\n') ? "\n" : "");
    }
}

void debugOutput(std::string_view utf8Line) { debugOutput(fromUtf8(utf8Line)); }

DebugSink setDebugSink(DebugSink sink)
{
    std::lock_guard lock(g_mutex);
    std::swap(g_sink, sink);
    return sink;
}

DebugCapture::DebugCapture()
{
    // The sink holds this object's address. Captures nest, so they must end in reverse order for
    // each to put back the right sink.
    m_previous = setDebugSink([this](std::u16string_view line) { m_lines.emplace_back(line); });
}

DebugCapture::~DebugCapture() { setDebugSink(std::move(m_previous)); }

bool DebugCapture::contains(std::u16string_view text) const
{
    for (const auto& l : m_lines)
        if (l.find(text) != std::u16string::npos)
            return true;
    return false;
}

} // namespace dzt::sys

void OutputDebugString(const char16_t* text)
{
    if (text)
        dzt::sys::debugOutput(std::u16string_view(text));
}

constinit const dzt::StateRegistration kDebugOutputState { "debug output", nullptr, nullptr, +[] { dzt::sys::setDebugSink({}); } };
