/*
 * Answers message boxes inside the process and keeps a record of them. An answer comes from the
 * queued script first, then from the installed runner, and otherwise from the default button in
 * the type bits. The script and the runner can only pick a button the box offers. The finished
 * record is stored before the observer sees it.
 */
#include "platform/win/MessageBox.h"

#include <algorithm>

namespace dzt::win {

std::vector<int> messageBoxButtons(UINT type)
{
    switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL: return {IDOK, IDCANCEL};
    case MB_ABORTRETRYIGNORE: return {IDABORT, IDRETRY, IDIGNORE};
    case MB_YESNOCANCEL: return {IDYES, IDNO, IDCANCEL};
    case MB_YESNO: return {IDYES, IDNO};
    case MB_RETRYCANCEL: return {IDRETRY, IDCANCEL};
    case MB_CANCELTRYCONTINUE: return {IDCANCEL, IDTRYAGAIN, IDCONTINUE};
    default: return {IDOK};
    }
}

// The default-button bits shift down to an index: MB_YESNO | MB_DEFBUTTON2 gives 0x100 >> 8 = 1,
// so IDNO. MB_DEFBUTTON3 on the same box gives 2, past the end, and falls back to IDYES.
int messageBoxDefaultAnswer(UINT type)
{
    auto buttons = messageBoxButtons(type);
    size_t index = (type & MB_DEFMASK) >> 8;
    return index < buttons.size() ? buttons[index] : buttons.front();
}

MessageBoxScript& MessageBoxScript::instance()
{
    static MessageBoxScript script;
    return script;
}

void MessageBoxScript::resetForTests()
{
    auto& s = instance();
    s.clear();
    s.m_observer = nullptr;
}

int MessageBoxScript::show(HWND owner, LPCTSTR text, LPCTSTR caption, UINT type)
{
    MessageBoxCall call;
    call.owner = owner;
    call.text = text ? text : u"";
    call.caption = caption ? caption : u"Fehler";
    call.type = type;
    call.answer = messageBoxDefaultAnswer(type);
    // A queued answer is used up even when the box does not offer it, and the runner is then not
    // asked.
    if (!m_answers.empty()) {
        int wanted = m_answers.front();
        m_answers.pop_front();
        auto buttons = messageBoxButtons(type);
        if (std::find(buttons.begin(), buttons.end(), wanted) != buttons.end())
            call.answer = wanted;
    } else if (m_runner) {
        // The runner may show boxes of its own (a nested run); the copy keeps this one's alive.
        auto runner = m_runner;
        const int answer = runner(call);
        auto buttons = messageBoxButtons(type);
        if (std::find(buttons.begin(), buttons.end(), answer) != buttons.end())
            call.answer = answer;
    }
    // Recorded only after the runner returns, so boxes nested inside it come earlier in the
    // record.
    m_calls.push_back(call);
    if (m_observer)
        m_observer(call);
    return call.answer;
}

} // namespace dzt::win

int MessageBox(HWND owner, LPCTSTR text, LPCTSTR caption, UINT type)
{
    return dzt::win::MessageBoxScript::instance().show(owner, text, caption, type);
}

int MessageBoxEx(HWND owner, LPCTSTR text, LPCTSTR caption, UINT type, WORD)
{
    return MessageBox(owner, text, caption, type);
}

constinit const dzt::StateRegistration kMessageBoxScriptState { "message box script", nullptr, nullptr, &dzt::win::MessageBoxScript::resetForTests };
