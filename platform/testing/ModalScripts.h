#pragma once
// The scripts of modal runs: registered per template id or for the next run
// whatever its template, taken when a run begins and finished with it,
// nested as runs nest. Inside a run each action posts its input and the run's
// own loop pumps it, through the dialog manager, before the next action. A
// script that runs out without ending its dialog leaves the run to end with
// IDCANCEL (a message box with its default button); the run's report says so.
// Installed as the modal loop's sink at start-up and at every reset.

#include "platform/controls/Dialogs.h"
#include "platform/core/ErrorOr.h"
#include "platform/core/StateRegistration.h"
#include "platform/testing/ActionScript.h"

#include <climits>
#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace dzt::drive {

struct ControlReport {
    std::u16string windowClass;
    int id = 0;
    std::u16string text;
    RECT rect {}; // in the dialog's client coordinates
    std::vector<std::string> words; // the state words of ControlInspector.h
};

struct RunReport {
    int templateId = -1; // -1: a template in memory
    INT_PTR result = 0;
    bool ranOut = false; // ended for want of actions (no script, or its script ran out)
    RECT window {}; // screen coordinates
    std::vector<ControlReport> controls;
};

class ModalScripts : public dzt::controls::ModalRunSink {
public:
    static constexpr int kAnyTemplate = INT_MIN;
    static ModalScripts& instance();
    static void resetForTests();

    void add(int templateId, std::vector<Action> script, std::string name = {});
    // For the next run of a dialog object of that runtime class (exactly that class).
    void addForClass(std::string className, std::vector<Action> script, std::string name = {});
    const std::vector<RunReport>& reports() const { return m_reports; }
    // The first action that failed inside a run (the run then ran out), if any.
    const std::optional<dzt::Error>& error() const { return m_error; }
    // Called just before each run's dialog ends (the host takes its picture here); may be empty.
    void setBeforeEnd(std::function<void(HWND)> f) { m_beforeEnd = std::move(f); }

    void runStarted(HWND dialog, int templateId) override;
    bool runIdle(HWND dialog) override;
    void runEnded(HWND dialog, INT_PTR result, bool ranOut) override;

private:
    struct Pending {
        int templateId;
        std::vector<Action> script;
        std::string name;
        std::string className; // when set, templateId is kByClass
    };
    static constexpr int kByClass = INT_MIN + 1;
    struct Frame {
        HWND dialog;
        int templateId;
        std::vector<Action> script;
        std::string name;
        std::size_t next = 0;
    };
    std::deque<Pending> m_pending;
    std::vector<Frame> m_frames;
    std::vector<RunReport> m_reports;
    std::optional<dzt::Error> m_error;
    std::function<void(HWND)> m_beforeEnd;
};

// Installs the scripts as the modal loop's sink (the entry at attach; the reset does it again).
void installModalScripts();

} // namespace dzt::drive

extern const dzt::StateRegistration kModalScriptsState;
