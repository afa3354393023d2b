/*
 * Records window deliveries in one log for the process and turns entries into lines of text. While
 * recording, the window system calls the observer, which copies each delivery into an entry
 * together with facts about its window. Stopping removes the observer but keeps the entries, so
 * they can be read afterwards until they are cleared.
 */
#include "platform/testing/MessageLog.h"

#include "platform/core/Utf.h"
#include "platform/testing/MessageNames.h"
#include "platform/win/WindowManager.h"

#include <cstdio>

namespace dzt::drive {

namespace {

MessageLog* g_log = nullptr;

std::string hex(unsigned long long v)
{
    char buffer[24];
    std::snprintf(buffer, sizeof buffer, "0x%llX", v);
    return buffer;
}

} // namespace

MessageLog& MessageLog::instance()
{
    if (!g_log)
        g_log = new MessageLog();
    return *g_log;
}

void MessageLog::resetForTests()
{
    auto& log = instance();
    log.stop();
    log.clear();
}

void MessageLog::start()
{
    m_recording = true;
    dzt::win::addDeliveryObserver(&MessageLog::observe, this);
}

void MessageLog::stop()
{
    m_recording = false;
    dzt::win::removeDeliveryObserver(&MessageLog::observe, this);
}

void MessageLog::observe(const dzt::win::Delivery& d, void* context)
{
    auto* log = static_cast<MessageLog*>(context);
    if (!log->m_recording)
        return;
    LogEntry e;
    e.kind = d.kind;
    e.window = d.window;
    e.message = d.message;
    e.wParam = d.wParam;
    e.lParam = d.lParam;
    // Looked up now, since the window may be gone when the log is read. If the handle is not
    // found, the class stays empty and the entry counts as no child.
    if (dzt::win::Window* w = dzt::win::WindowManager::instance().find(d.window)) {
        e.className = w->windowClass->name;
        e.child = (w->style & WS_CHILD) != 0;
        e.controlId = static_cast<int>(w->id);
    }
    log->m_entries.push_back(std::move(e));
}

std::string MessageLog::format(const LogEntry& e)
{
    // Whatever is neither Sent nor Posted prints as D, so a further kind would need its own case
    // here.
    const char kind = e.kind == dzt::win::DeliveryKind::Sent ? 'S'
        : e.kind == dzt::win::DeliveryKind::Posted           ? 'P'
                                                             : 'D';
    std::string line(1, kind);
    line += " " + hex(keyFromHandle(e.window)) + " ";
    // The dash fills the place of an empty class, so the fields after it keep their position.
    line += e.className.empty() ? std::string("-") : dzt::toUtf8(e.className);
    if (e.child)
        line += "#" + std::to_string(e.controlId);
    line += " " + messageText(e.message) + " " + hex(e.wParam) + " " + hex(static_cast<unsigned long long>(e.lParam));
    return line;
}

} // namespace dzt::drive

constinit const dzt::StateRegistration kMessageLogState { "message log", nullptr, nullptr,
    &dzt::drive::MessageLog::resetForTests };
