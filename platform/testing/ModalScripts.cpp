/*
 * Feeds prepared scripts to modal dialogs and reports how each run ended. Scripts wait in a queue;
 * when a run starts, a fitting one moves into a new frame on a stack, whose top is the innermost
 * run. The modal loop then asks for one action at a time, and the end of the run takes the frame
 * off and stores a report with the dialog's controls. The first failed action's error is kept
 * until the reset.
 */
#include "platform/testing/ModalScripts.h"

#include "platform/afx/CWnd.h"

#include "platform/testing/ControlInspector.h"
#include "platform/testing/UserInput.h"
#include "platform/win/WindowGeometry.h"
#include "platform/win/WindowManager.h"

namespace dzt::drive {

ModalScripts& ModalScripts::instance()
{
    static ModalScripts scripts;
    return scripts;
}

void ModalScripts::resetForTests()
{
    auto& s = instance();
    s.m_pending.clear();
    s.m_frames.clear();
    s.m_reports.clear();
    s.m_error.reset();
    s.m_beforeEnd = nullptr;
    dzt::controls::setModalRunSink(&s);
}

void ModalScripts::add(int templateId, std::vector<Action> script, std::string name)
{
    m_pending.push_back({ templateId, std::move(script), std::move(name), {} });
}

void ModalScripts::addForClass(std::string className, std::vector<Action> script, std::string name)
{
    m_pending.push_back({ kByClass, std::move(script), std::move(name), std::move(className) });
}

void ModalScripts::runStarted(HWND dialog, int templateId)
{
    Frame f { dialog, templateId, {}, {}, 0 };
    // The dialog object's class, when the class library runs the dialog.
    const CWnd* object = CWnd::FromHandlePermanent(dialog);
    const std::string className = object ? object->GetRuntimeClass()->m_lpszClassName : std::string();
    // A script for this template first, then for the dialog's class, else one for whatever runs next.
    for (int pass = 0; pass < 3; ++pass) {
        // A template in memory has no id to match, so its run goes on to the class and then to the
        // scripts for any template.
        if (pass == 0 && templateId < 0)
            continue;
        if (pass == 1 && className.empty())
            continue;
        const int wanted = pass == 0 ? templateId : pass == 1 ? kByClass : kAnyTemplate;
        // Searched from the front, so of several fitting scripts the one added first is taken, and
        // each serves one run.
        for (auto it = m_pending.begin(); it != m_pending.end(); ++it) {
            if (it->templateId == wanted && (pass != 1 || it->className == className)) {
                f.script = std::move(it->script);
                f.name = std::move(it->name);
                m_pending.erase(it);
                // Ends the outer loop as well, so that a later pass cannot take a second script
                // for the same run.
                pass = 3;
                break;
            }
        }
    }
    // Pushed even without a script: the run then has no action to give, and its template id still
    // reaches the report.
    m_frames.push_back(std::move(f));
}

bool ModalScripts::runIdle(HWND dialog)
{
    // Only the innermost run may draw actions; an outer dialog gets none while another frame lies
    // above its own.
    if (m_frames.empty() || m_frames.back().dialog != dialog)
        return false;
    Frame& f = m_frames.back();
    if (f.next >= f.script.size())
        return false;
    // The position moves on before the action runs, so an idle call made during the action cannot
    // take it again.
    const Action a = f.script[f.next++];
    // The run's own loop pumps what the action posts.
    PumpDeferral deferred;
    auto ran = runAction(a, f.name);
    if (ran.isError()) {
        if (!m_error)
            m_error = ran.error();
        // Skips the rest of the script, so later idle calls for this run find nothing to do.
        if (!m_frames.empty())
            m_frames.back().next = m_frames.back().script.size();
        return false;
    }
    return true;
}

void ModalScripts::runEnded(HWND dialog, INT_PTR result, bool ranOut)
{
    // Runs before the report is gathered, so changes it makes to the dialog show up there.
    if (m_beforeEnd)
        m_beforeEnd(dialog);
    RunReport r;
    r.result = result;
    r.ranOut = ranOut;
    GetWindowRect(dialog, &r.window);
    for (HWND c = GetWindow(dialog, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
        ControlReport cr;
        char16_t cls[64] = {};
        GetClassName(c, cls, 64);
        cr.windowClass = cls;
        cr.id = GetDlgCtrlID(c);
        // One character more than the text, for the terminator that GetWindowText writes; the
        // resize then drops it. "OK" gets room for three and ends with two.
        std::u16string text(static_cast<std::size_t>(GetWindowTextLength(c)) + 1, u'\0');
        text.resize(static_cast<std::size_t>(GetWindowText(c, text.data(), static_cast<int>(text.size()))));
        cr.text = text;
        RECT w;
        GetWindowRect(c, &w);
        POINT tl { w.left, w.top }, br { w.right, w.bottom };
        ScreenToClient(dialog, &tl);
        ScreenToClient(dialog, &br);
        cr.rect = RECT { tl.x, tl.y, br.x, br.y };
        cr.words = controlStateWords(c);
        r.controls.push_back(std::move(cr));
    }
    // If the top frame belongs to another dialog, it stays, and the report keeps -1 as its
    // template.
    if (!m_frames.empty() && m_frames.back().dialog == dialog) {
        r.templateId = m_frames.back().templateId;
        m_frames.pop_back();
    }
    m_reports.push_back(std::move(r));
}

void installModalScripts()
{
    dzt::controls::setModalRunSink(&ModalScripts::instance());
}

} // namespace dzt::drive

constinit const dzt::StateRegistration kModalScriptsState { "modal scripts", nullptr,
    nullptr, &dzt::drive::ModalScripts::resetForTests };
