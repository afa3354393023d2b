/*
 * Sends commands, texts and entries to the output pane's window and composes the line for each
 * error, warning and hint. The functions that add entries all end in buildEntry, which filters by
 * the active module, builds the text and passes an entry to the pane. Entries without a pane go to
 * the debug output, while commands and plain texts are dropped. The target window comes from a
 * pane object or a separately named handle, both kept in file-level variables next to the show-all
 * switch.
 */
#include "base/host/OutputPane.h"

#include "base/host/CAusgabeEintrag.h"
#include "base/host/CAusgabePageSettings.h"
#include "base/host/HostRequests.h"
#include "base/locale/Translate.h"
#include "base/locale/TranslationState.h"
#include "base/services/OutputPaneNames.h"
#include "base/services/ServiceRecord.h"
#include "platform/sys/DebugOutput.h"
#include "platform/core/Format.h"
#include "platform/afx/CWnd.h"
#include "platform/module/Resources.h"
#include "platform/win/WindowManager.h"

#include <memory>

namespace dzt::host {

namespace {

// Takes precedence over g_paneWindow while it has a window. It is only referred to here and not
// deleted.
CWnd* g_pane = nullptr;
HWND g_paneWindow = nullptr;
bool g_showAll = false;

// The window is looked up for each message, as it may be destroyed between two. SendMessage
// returns after the pane has handled the message, which is why callers can pass addresses of local
// variables.
LRESULT sendToPane(UINT msg, WPARAM wParam, LPARAM lParam)
{
    HWND window = outputPaneWindow();
    return window ? SendMessage(window, msg, wParam, lParam) : 0;
}

LRESULT sendCommand(WPARAM code, LPARAM argument)
{
    return sendToPane(UM_OUTPUT_PANE_CMD, code, argument);
}

int query(WPARAM code)
{
    // Stays 0 when there is no pane or the pane writes nothing.
    int value = 0;
    sendCommand(code, reinterpret_cast<LPARAM>(&value));
    return value;
}

CString translated(LPCTSTR key)
{
    // The translation lives in a shared text that the next one overwrites.
    return CString(translateTextW(key));
}

CString lineFeedsAsCommas(CString text)
{
    text.Replace(u"\n", u", ");
    return text;
}

struct SeverityTexts {
    const char16_t* withTitleAndElement; // formatted with the module title, then " <subject>: "
    const char16_t* withTitle; // formatted with the module title, then ": "
    const char16_t* withoutTitle; // formatted with the subject or the text
};

// Indexed by severity, so the rows must stay in the order of the severity constants. The texts are
// also the translation keys. The warning's null is not reached, because entryText returns earlier
// for a warning without an element.
constexpr SeverityTexts kTexts[] = {
    { u"FEHLER (%s) in", u"FEHLER (%s)", u"FEHLER in %s: " },
    { u"WARNUNG (%s) in", nullptr, u"WARNUNG in %s: " },
    { u"HINWEIS (%s) in", u"HINWEIS (%s)", u"HINWEIS in %s: " },
};

// The entry text. Titles, names and the caller's text are substituted once
// and never read as a format again, so a "%" in them stays as it is.
CString entryText(int severity, CProElement* element, const CString* title, LPCTSTR text)
{
    const SeverityTexts& texts = kTexts[severity];
    const bool warning = severity == kSeverityWarning;
    const CString body = text ? text : u"";
    if (element) {
        const CString name = lineFeedsAsCommas(dzt::outputPaneNames().elementName(*element));
        const CString number = dzt::outputPaneNames().elementNumber(*element);
        CString subject;
        // The formats differ in the trailing space. With untranslated texts, title "X", number
        // "1.2" and name "Rohr", an error starts "FEHLER (X) in 1.2 Rohr : " and a warning
        // "WARNUNG (X) in 1.2 Rohr: ".
        if (!warning)
            subject = CString(dzt::formatW(u"%s %s ", number, name));
        else if (number.IsEmpty())
            subject = name;
        else
            subject = CString(dzt::formatW(u"%s %s", number, name));
        if (title) {
            // Line feeds are replaced after the title is inserted, so breaks in the title go too:
            // "A\nB" becomes "A, B".
            const CString prefix
                = lineFeedsAsCommas(CString(dzt::formatW(translated(texts.withTitleAndElement).GetString(), *title)));
            return prefix + u" " + subject + u": " + body;
        }
        const CString prefix = translated(texts.withoutTitle);
        return CString(dzt::formatW(prefix.GetString(), subject)) + body;
    }
    // A warning without an element is its text alone.
    if (warning)
        return body;
    if (title) {
        const CString prefix
            = lineFeedsAsCommas(CString(dzt::formatW(translated(texts.withTitle).GetString(), *title)));
        return prefix + u": " + body;
    }
    // With neither element nor title, the text itself takes the place of the subject: "Rohr" gives
    // "FEHLER in Rohr: ". A translation without "%s" gets the text appended, so it is not lost.
    const CString prefix = translated(texts.withoutTitle);
    if (prefix.Find(u"%s") >= 0)
        return CString(dzt::formatW(prefix.GetString(), body));
    return prefix + body;
}

void buildEntry(int severity, int filterModuleId, CProElement* element, int viewPage, int moduleId, LPCTSTR text,
    int value1, CAusPageInfo* payload, int value2, int value3, int value4)
{
    // The payload is ours from here on: it goes with the entry or is deleted.
    std::unique_ptr<CAusPageInfo> owned(payload);
    const HWND pane = outputPaneWindow();
    // The filter applies only when a pane exists; without one, entries of every module go on to
    // the debug output. filterModuleId decides here, while moduleId is merely stored in the entry.
    if (pane && !g_showAll && hostGetActiveModuleId() != filterModuleId)
        return;

    CString title;
    const bool haveTitle
        = dzt::outputPaneNames().moduleTitle(filterModuleId, severity == kSeverityWarning, title);
    const CString entryLine = entryText(severity, element, haveTitle ? &title : nullptr, text);
    if (!pane) {
        // Nothing shows the entry: it goes to the debug output instead of being lost.
        dzt::sys::debugOutput((CString(u"Output pane: ") + entryLine).GetString());
        return;
    }

    auto entry = std::make_unique<CAusgabeEintrag>();
    entry->text = entryLine;
    entry->moduleId = moduleId;
    entry->viewPage = viewPage;
    entry->severity = severity;
    entry->elementId = element ? dzt::outputPaneNames().elementId(*element) : 0;
    entry->userValue1 = value1;
    // Given up only after the last early return, so a filtered or pane-less entry still deletes
    // its payload.
    entry->payload = owned.release();
    entry->userValue2 = value2;
    entry->userValue3 = value3;
    entry->userValue4 = value4;
    entry->fromBuilder = 1;
    // The pane owns the entry once it has it.
    sendToPane(UM_OUTPUT_PANE_ADD_ENTRY, reinterpret_cast<WPARAM>(entry.release()), 0);
}

} // namespace

void setOutputPaneWindow(HWND window)
{
    // An earlier pane object would otherwise win over the handle named here.
    g_pane = nullptr;
    g_paneWindow = window;
}

HWND outputPaneWindow()
{
    HWND window = g_paneWindow;
    // A pane object that has no window (yet) leaves the window the host named.
    if (HWND own = g_pane ? g_pane->GetSafeHwnd() : nullptr)
        window = own;
    // A pane window that was destroyed takes nothing: an entry sent to it would be lost.
    return window && IsWindow(window) ? window : nullptr;
}

bool outputShowAllModules()
{
    return g_showAll;
}

void resetOutputPaneForTests()
{
    g_pane = nullptr;
    g_paneWindow = nullptr;
    g_showAll = false;
}

} // namespace dzt::host

using namespace dzt::host;

void setOutputPane(CWnd* pane)
{
    // g_paneWindow is kept as the fallback. The order of the two setters matters:
    // setOutputPaneWindow called later drops this object again.
    g_pane = pane;
}

void setOutputShowAllModules(int showAll)
{
    // Only 1 switches it on; other nonzero values switch it off.
    g_showAll = showAll == 1;
}

void resetOutputPane()
{
    sendCommand(OPC_RESET, 0);
}

void setOutputPaneBatch(int begin)
{
    sendCommand(OPC_BATCH, begin);
}

void showInfoLines(CStringList* lines)
{
    sendCommand(OPC_INFO_LINES, reinterpret_cast<LPARAM>(lines));
}

void sendOutputPaneCmd3(int value)
{
    sendCommand(OPC_CMD3, value);
}

void beginOutputStatus(LPCTSTR text)
{
    // The reset has to come first, or it would follow the status it is meant to precede.
    sendCommand(OPC_RESET, 0);
    sendCommand(OPC_BEGIN_STATUS, reinterpret_cast<LPARAM>(text));
}

void endOutputStatus(LPCTSTR text)
{
    sendCommand(OPC_END_STATUS, reinterpret_cast<LPARAM>(text));
}

void sendOutputPaneCmd7(int a, int b)
{
    // May live on the stack because the send is finished before the function returns.
    OutputPanePair pair { a, b };
    sendCommand(OPC_CMD7, reinterpret_cast<LPARAM>(&pair));
}

void showOutputProtocol(LPCTSTR text, int value)
{
    OutputPaneProtocol protocol { text, value };
    sendCommand(OPC_PROTOCOL, reinterpret_cast<LPARAM>(&protocol));
}

void selectOutputPageSettings(LPCTSTR name)
{
    if (!name) {
        sendCommand(OPC_PAGE_SETTINGS, 0);
        return;
    }
    // An unknown name sends nothing, so the pane does not confuse it with the null case above,
    // which sends 0.
    if (CAusgabePageSettings* record = OutputPageSettingsList::instance().find(name))
        sendCommand(OPC_PAGE_SETTINGS, reinterpret_cast<LPARAM>(record));
}

int queryOutputPane11()
{
    return query(OPC_QUERY11);
}

int queryOutputPane12()
{
    return query(OPC_QUERY12);
}

int queryOutputPane13()
{
    return query(OPC_QUERY13);
}

void appendOutputText(LPCTSTR text)
{
    sendToPane(UM_OUTPUT_PANE_TEXT, kOutputPaneTextLog, reinterpret_cast<LPARAM>(text ? text : u""));
}

void appendOutputTextId(UINT id)
{
    // The library's resource module: its own until a language module replaces it.
    const std::u16string* text = dzt::module::findModuleString(languageModuleHandle(), id);
    // An id without a string adds nothing, not even an empty text.
    if (text)
        appendOutputText(CString(*text));
}

void addOutputErrorV(int filterModuleId, CProElement* element, int viewPage, int moduleId, LPCTSTR text, int value1,
    CAusPageInfo* payload, int value2, int value3, int value4)
{
    buildEntry(
        kSeverityError, filterModuleId, element, viewPage, moduleId, text, value1, payload, value2, value3, value4);
}

void addOutputWarningV(int filterModuleId, CProElement* element, int viewPage, int moduleId, LPCTSTR text, int value1,
    CAusPageInfo* payload, int value2, int value3, int value4)
{
    buildEntry(
        kSeverityWarning, filterModuleId, element, viewPage, moduleId, text, value1, payload, value2, value3, value4);
}

void addOutputHintV(int filterModuleId, CProElement* element, int viewPage, int moduleId, LPCTSTR text, int value1,
    CAusPageInfo* payload, int value2, int value3, int value4)
{
    buildEntry(
        kSeverityHint, filterModuleId, element, viewPage, moduleId, text, value1, payload, value2, value3, value4);
}

void addOutputError(CProElement* element, int viewPage, int moduleId, LPCTSTR text, int value1, CAusPageInfo* payload,
    int value2, int value3, int value4)
{
    // The short form filters by the same module it stores in the entry.
    addOutputErrorV(moduleId, element, viewPage, moduleId, text, value1, payload, value2, value3, value4);
}

void addOutputWarning(CProElement* element, int viewPage, int moduleId, LPCTSTR text, int value1, CAusPageInfo* payload,
    int value2, int value3, int value4)
{
    addOutputWarningV(moduleId, element, viewPage, moduleId, text, value1, payload, value2, value3, value4);
}

void addOutputHint(CProElement* element, int viewPage, int moduleId, LPCTSTR text, int value1, CAusPageInfo* payload,
    int value2, int value3, int value4)
{
    addOutputHintV(moduleId, element, viewPage, moduleId, text, value1, payload, value2, value3, value4);
}

void addOutputErrorText(LPCTSTR text)
{
    // Module 0 is also the filter, so with a pane present the text appears only while the active
    // module id is 0, as it is without a host callback, or while all modules are shown.
    addOutputError(nullptr, 0, 0, text, 0, nullptr, 0, 0, 0);
}

void addOutputWarningText(CString text)
{
    addOutputWarning(nullptr, 0, 0, text, 0, nullptr, 0, 0, 0);
}

// constinit makes the build fail if this ever needed run-time initialisation, so the record is
// complete before any start-up code runs.
constinit const dzt::StateRegistration kOutputPaneState { "output pane", nullptr, nullptr, &dzt::host::resetOutputPaneForTests };
