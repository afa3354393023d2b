// dzthost exchange KIND [ARG]: binds one edit (id 1000) of a modeless dialog
// to a value with the library's exchanges, loads it and prints what the edit
// and its label show; each --choose picks a unit popup entry (U, F or P with
// its number) and prints them again; --enter saves a text and prints what was
// stored, or "failed" and the message boxes shown. Exit 1 when the exchange failed.

#include "host/HostArgs.h"
#include "host/HostFormulaVariables.h"

#include "base/units/CEinheiten.h"
#include "base/units/UnitCatalog.h"
#include "base/units/dorUnitSetting.h"
#include "base/units/dorUnitValue.h"
#include "model/formula/FormulaEvaluator.h"
#include "model/formula/FormulaExchange.h"
#include "platform/afx/CDialog.h"
#include "platform/afx/DataExchange.h"
#include "platform/controls/DialogTemplate.h"
#include "platform/core/Format.h"
#include "platform/core/Utf.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/TextLayout.h"
#include "platform/testing/ActionScript.h"
#include "platform/win/GlobalMemory.h"
#include "platform/win/MessageBox.h"
#include "platform/win/PopupTracking.h"
#include "platform/win/WindowGeometry.h"
#include "platform/win/WindowState.h"
#include "ui/units/CEinhStatic.h"
#include "ui/units/CUnitLableButton.h"
#include "ui/units/UnitEditExchange.h"

#include <cctype>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace dzthost {

namespace {

// Builds a one-edit dialog in memory and ties its edit to a local value through two closures
// chosen by kind: one runs the exchange, the other prints the value after a save. Creating the
// dialog loads the edit; popup choices, an entered text and the picture then follow in that fixed
// order, whatever the order of the options. The closures hold references to locals of the run, so
// the dialog has to be destroyed before those go, and one closing step does this for each way out
// once the dialog's memory is allocated.
constexpr int kEditId = 1000;

// The optional members keep "not given" apart from an empty text or a zero. In system and advance,
// -1 means the host's setting stays untouched.
struct ExchangeOptions {
    std::string kind;
    std::string arg;
    std::optional<std::string> value;
    std::vector<std::string> choices;
    std::optional<std::string> enter;
    std::optional<double> min, max;
    std::optional<std::string> message;
    int system = -1;
    bool disabled = false;
    std::string png;
    int advance = -1;
};

// Options and positional arguments may be mixed freely. A repeated option replaces its earlier
// value, except --choose, whose entries are kept in order. Parsing stops at the first error and
// leaves o partly filled, so the caller must not use it after false.
bool parseOptions(const std::vector<std::string>& args, ExchangeOptions& o, std::string& error)
{
    std::vector<std::string> positional;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a.rfind("--", 0) != 0) {
            positional.push_back(a);
            continue;
        }
        // Handled ahead of the value check, since this is the one option that takes no value and
        // may stand last.
        if (a == "--disabled") {
            o.disabled = true;
            continue;
        }
        if (i + 1 >= args.size()) {
            error = "exchange: " + a + " needs a value";
            return false;
        }
        const std::string& v = args[++i];
        double d = 0;
        if (a == "--value") {
            o.value = v;
        } else if (a == "--enter") {
            o.enter = v;
        } else if (a == "--choose") {
            // The length test comes first so that v[0] exists and a number can follow: "U1010"
            // passes, "U" and "X2" do not. The run later converts the same digits without testing
            // them again.
            if (v.size() < 2 || (v[0] != 'U' && v[0] != 'F' && v[0] != 'P')) {
                error = "exchange: --choose takes U, F or P with a number, not '" + v + "'";
                return false;
            }
            long n = 0;
            if (!parseLong(v.substr(1), n)) {
                error = "exchange: --choose takes U, F or P with a number, not '" + v + "'";
                return false;
            }
            o.choices.push_back(v);
        } else if (a == "--min" || a == "--max") {
            if (!parseDouble(v, d)) {
                error = "exchange: " + a + " takes a number, not '" + v + "'";
                return false;
            }
            (a == "--min" ? o.min : o.max) = d;
        } else if (a == "--message") {
            o.message = v;
        } else if (a == "--system") {
            long n = 0;
            if (!parseLong(v, n) || n < 0 || n > 2) {
                error = "exchange: --system takes 0, 1 or 2, not '" + v + "'";
                return false;
            }
            o.system = static_cast<int>(n);
        } else if (a == "--var") {
            // The variable is registered during parsing, so it stays registered even if a later
            // argument is refused.
            if (!addCommandLineVariable(v)) {
                error = "exchange: --var takes CODE=VALUE, not '" + v + "'";
                return false;
            }
        } else if (a == "--png") {
            o.png = v;
        } else if (a == "--fixed-metrics") {
            if (!parseFixedMetrics("exchange", v, o.advance, error))
                return false;
        } else {
            error = "exchange: unknown option '" + a + "'";
            return false;
        }
    }
    // A lone bound would otherwise be paired with kUnitRangeOff, which the run puts in for a bound
    // not given.
    if (o.min.has_value() != o.max.has_value()) {
        error = "exchange: --min and --max go together";
        return false;
    }
    // Kinds with an argument need exactly two positionals and plain kinds exactly one. An unknown
    // kind sets neither flag and so ends in the same error: "unit KEY" and "float" pass, "unit"
    // and "float KEY" fail.
    const bool takesArg = !positional.empty()
        && (positional[0] == "unit" || positional[0] == "number" || positional[0] == "einheiten"
            || positional[0] == "formula");
    const bool plain = !positional.empty() && (positional[0] == "float" || positional[0] == "double");
    if (!(takesArg && positional.size() == 2) && !(plain && positional.size() == 1)) {
        error = "exchange: needs unit KEY, number KEY, einheiten CLASS, float, double or formula LETTER";
        return false;
    }
    o.kind = positional[0];
    if (takesArg)
        o.arg = positional[1];
    // The size counts bytes, so a letter that UTF-8 writes in two bytes is refused too.
    if (o.kind == "formula" && o.arg.size() != 1) {
        error = "exchange: formula takes one letter, not '" + o.arg + "'";
        return false;
    }
    // Without a message the range check of this kind would be handed a null pointer.
    if (o.kind == "einheiten" && o.min && !o.message) {
        error = "exchange: a range of einheiten needs --message";
        return false;
    }
    return true;
}

// Names must match exactly, including case. An unknown name gives null, which the caller reports
// as an error.
std::unique_ptr<CEinheiten> makeEinheiten(const std::string& name)
{
    if (name == "CEinheiten")
        return std::make_unique<CEinheiten>();
    if (name == "CTemperatur")
        return std::make_unique<CTemperatur>();
    if (name == "CMFtFt")
        return std::make_unique<CMFtFt>();
    if (name == "CM2Ft2Ft2")
        return std::make_unique<CM2Ft2Ft2>();
    if (name == "CM3Ft3Ft3")
        return std::make_unique<CM3Ft3Ft3>();
    if (name == "CWBtuhBtuh")
        return std::make_unique<CWBtuhBtuh>();
    if (name == "CWaermestromdichte")
        return std::make_unique<CWaermestromdichte>();
    return nullptr;
}

// Puts a backslash before quotes and backslashes, so a"b prints as "a\"b". Working on single bytes
// is sound because the other bytes of a UTF-8 character are never equal to either sign. Line
// breaks are passed through unchanged.
std::string quoted(const std::u16string& text)
{
    std::string out = "\"";
    for (char c : dzt::toUtf8(text)) {
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    return out + "\"";
}

// The function must be set before the dialog is created, because the first load happens during
// creation. Loads and saves both go through it, and the direction is carried by pDX.
class ExchangeDialog : public CDialog {
public:
    std::function<void(CDataExchange*)> exchange;

protected:
    void DoDataExchange(CDataExchange* pDX) override
    {
        if (exchange)
            exchange(pDX);
    }
};

// The edit's text is printed in any case, the label only if there is one and its window still
// exists.
void printShown(HWND dialog, HWND label)
{
    std::printf(
        "shown %s\n", quoted(std::u16string(dzt::afx::windowText(GetDlgItem(dialog, kEditId)).GetString())).c_str());
    if (!label || !IsWindow(label))
        return;
    RECT r {};
    GetWindowRect(label, &r);
    // The rectangle arrives in screen coordinates and is mapped as two points into the dialog's
    // client area, so the printed numbers do not depend on where the dialog stands.
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&r), 2);
    std::printf("label %s %ld %ld %ld %ld\n", quoted(std::u16string(dzt::afx::windowText(label).GetString())).c_str(),
        static_cast<long>(r.left), static_cast<long>(r.top), static_cast<long>(r.right), static_cast<long>(r.bottom));
}

} // namespace

// Arguments found to be wrong give 2, even those noticed only after the host has started, such as
// an unknown unit setting.
int runExchange(const std::vector<std::string>& args)
{
    ExchangeOptions o;
    if (std::string error; !parseOptions(args, o, error)) {
        std::fprintf(stderr, "dzthost: %s\n", error.c_str());
        return 2;
    }
    HostApp* app = startedHost();
    if (!app)
        return 1;
    // Metrics and unit system are set before the dialog exists, so that its layout and first load
    // already use them.
    if (o.advance >= 0)
        dzt::gdi::setFixedMetrics(o.advance);
    if (o.system >= 0)
        setUnitSystem(o.system);
    const std::u16string value = o.value ? dzt::fromUtf8(*o.value) : std::u16string();
    const double min = o.min.value_or(kUnitRangeOff), max = o.max.value_or(kUnitRangeOff);
    const std::u16string message = o.message ? dzt::fromUtf8(*o.message) : std::u16string();
    // Points into the local text above, which therefore has to outlive the exchanges. Null stands
    // for no message of the caller's own.
    const TCHAR* rangeMessage = o.message ? message.c_str() : nullptr;

    // The bound member and the exchange of each kind; `stored` prints it.
    dorUnitSetting* setting = nullptr;
    if (o.kind == "unit" || o.kind == "number") {
        setting = findUnitSetting(dzt::fromUtf8(o.arg).c_str());
        if (!setting) {
            std::fprintf(stderr, "dzthost: exchange: no unit setting '%s'\n", o.arg.c_str());
            return 2;
        }
    }
    std::unique_ptr<CEinheiten> einheiten;
    if (o.kind == "einheiten") {
        einheiten = makeEinheiten(o.arg);
        if (!einheiten) {
            std::fprintf(stderr, "dzthost: exchange: no CEinheiten class '%s'\n", o.arg.c_str());
            return 2;
        }
        if (o.value)
            *einheiten = value.c_str();
    }
    double number = 0;
    // Only these three kinds read --value as a number. For the others number stays 0, and their
    // text is taken over separately.
    if ((o.kind == "number" || o.kind == "float" || o.kind == "double") && o.value && !parseDouble(*o.value, number)) {
        std::fprintf(stderr, "dzthost: exchange: --value takes a number, not '%s'\n", o.value->c_str());
        return 2;
    }
    // Made for every kind so that the closures can refer to it, but only "unit" uses it.
    dorUnitValue unitValue(0.0, setting);
    if (o.kind == "unit" && o.value)
        unitValue.setText(value.c_str());
    // The narrowing shows in the output: 0.1 entered as a float prints as 0.10000000149011612 with
    // 17 digits.
    float floatValue = static_cast<float>(number);
    CString formula = value.c_str();
    const TCHAR letter
        = o.kind == "formula" ? static_cast<TCHAR>(std::toupper(static_cast<unsigned char>(o.arg[0]))) : 0;

    // Both closures capture by reference, so a save changes the locals above and the second
    // closure then sees the new value. The second runs only after a save that succeeded. Numbers
    // are printed with 17 digits, enough to tell any two doubles apart.
    std::function<void(CDataExchange*)> exchange;
    std::function<std::string()> stored;
    if (o.kind == "unit") {
        exchange = [&](CDataExchange* p) { unitValue.ddx(p, kEditId, true, min, max, rangeMessage); };
        stored = [&] {
            // A text that is no known name becomes its number here.
            const double v = unitValue.getValue();
            // The text may only be tested after the value was fetched, since fetching can turn the
            // text into a number.
            return unitValue.text.IsEmpty() ? dzt::formatDouble(v, 'g', 17)
                                            : quoted(std::u16string(unitValue.text.GetString()));
        };
    } else if (o.kind == "number") {
        exchange
            = [&](CDataExchange* p) { ddxUnitEditNumber(p, kEditId, number, setting, true, min, max, rangeMessage); };
        stored = [&] { return dzt::formatDouble(number, 'g', 17); };
    } else if (o.kind == "einheiten") {
        // The range is checked after the exchange, so that on a save it tests the value just read
        // from the edit and not the previous one.
        exchange = [&](CDataExchange* p) {
            ddxEinheiten(p, kEditId, *einheiten);
            if (o.min)
                ddvEinheitenMinMax(p, *einheiten, min, max, rangeMessage);
        };
        stored = [&] {
            return einheiten->isText() ? quoted(std::u16string(einheiten->getText().GetString()))
                                       : dzt::formatDouble(einheiten->getNumber(), 'g', 17);
        };
    } else if (o.kind == "float") {
        exchange = [&](CDataExchange* p) { DDX_FloatText(p, kEditId, floatValue); };
        stored = [&] { return dzt::formatDouble(floatValue, 'g', 17); };
    } else if (o.kind == "double") {
        exchange = [&](CDataExchange* p) { DDX_DoubleEnabled(p, kEditId, number); };
        stored = [&] { return dzt::formatDouble(number, 'g', 17); };
    } else {
        exchange = [&](CDataExchange* p) { DDX_FormulaText(p, kEditId, formula, letter); };
        stored = [&] { return quoted(std::u16string(formula.GetString())); };
    }

    // One edit in a modeless dialog over the main window.
    dzt::controls::DialogTemplate t;
    // DS_SETFONT makes the point size and face below part of the template. Positions and sizes are
    // in dialog units, so the pixel size follows from that font.
    t.style = WS_POPUP | WS_CAPTION | WS_VISIBLE | DS_SETFONT;
    t.pointSize = 9;
    t.face = u"Segoe UI";
    t.cx = 160;
    t.cy = 40;
    t.title = u"Exchange";
    dzt::controls::DialogItemTemplate item;
    // Ordinal 0x81 is the predefined window class of edits in dialog templates.
    item.windowClass = dzt::controls::TemplateName::ofOrdinal(0x81);
    item.title = dzt::controls::TemplateName::ofText(u"");
    item.id = kEditId;
    item.style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL;
    item.x = 7;
    item.y = 7;
    item.cx = 80;
    item.cy = 12;
    t.items.push_back(item);
    const std::string bytes = dzt::controls::writeDialogTemplate(t);
    // A fixed block does not move, so p stays valid without a matching unlock until the closing
    // step frees the block.
    HGLOBAL block = GlobalAlloc(GMEM_FIXED, bytes.size());
    auto* p = static_cast<char*>(GlobalLock(block));
    std::copy(bytes.begin(), bytes.end(), p);
    // Set before creation, because loading a formula may already ask for variables.
    setFormulaVariableResolver(&resolveCommandLineVariable);
    ExchangeDialog dialog;
    dialog.exchange = exchange;
    const bool made = dialog.CreateIndirect(reinterpret_cast<LPCDLGTEMPLATE>(p), app->m_pMainWnd) != FALSE;
    // Every return below goes through here. The window is destroyed first, while the bound values,
    // the template and the resolver still exist.
    auto finish = [&](int status) {
        if (dialog.m_hWnd)
            dialog.DestroyWindow();
        GlobalFree(block);
        setFormulaVariableResolver(nullptr);
        std::fflush(stdout);
        return status;
    };
    if (!made) {
        std::fprintf(stderr, "dzthost: exchange: the dialog could not be made\n");
        return finish(1);
    }
    HWND edit = GetDlgItem(dialog.m_hWnd, kEditId);
    // Disabled only after creation, so the first load still met an enabled edit and just the later
    // steps see a disabled one.
    if (o.disabled)
        EnableWindow(edit, FALSE);
    // Looked up anew before each print instead of being kept, as an exchange may create or replace
    // the label. The einheiten kind finds it in the edit's user data, the others in the unit
    // record; an edit without a record gives null.
    const auto label = [&]() -> HWND {
        if (o.kind == "einheiten")
            return reinterpret_cast<HWND>(GetWindowLongPtr(edit, GWLP_USERDATA));
        dorUnitCtrlData* record = dzt::units::unitCtrlDataOf(edit);
        return record ? record->label : nullptr;
    };
    printShown(dialog.m_hWnd, label());
    auto& tracker = dzt::win::PopupTracker::instance();
    for (const std::string& choice : o.choices) {
        const int n = std::stoi(choice.substr(1));
        dzt::win::MenuChoice pick;
        pick.kind = dzt::win::MenuChoice::Kind::Text;
        // The popup is answered by entry text, so the number is first turned into the text the
        // menu shows. A precision sample also depends on the display format, which is read afresh
        // for each choice; without a setting, decimal is assumed.
        if (choice[0] == 'U')
            pick.text = getUnitName(static_cast<enUnit>(n));
        else if (choice[0] == 'F')
            pick.text = getUnitFormatName(static_cast<enUnitFormat>(n));
        else
            pick.text = getPrecisionSample(setting ? setting->displayFormat : UF_DECIMAL, n);
        tracker.pushChoice(pick);
        // Queued behind the real pick, so that a further popup in the same step is answered with
        // no choice.
        dzt::win::MenuChoice none;
        none.kind = dzt::win::MenuChoice::Kind::None;
        tracker.pushChoice(none);
        auto ran = dzt::drive::runActionScript("popup " + std::to_string(kEditId) + "\n", "--choose");
        // Cleared before the error test, so that unused answers cannot reach the popup of the next
        // choice.
        tracker.clearChoices();
        if (ran.isError()) {
            printError(ran.error());
            return finish(2);
        }
        printShown(dialog.m_hWnd, label());
    }
    int status = 0;
    if (o.enter) {
        // Setting the text alone stores nothing; the save below reads it back out of the edit.
        SetWindowText(edit, dzt::fromUtf8(*o.enter).c_str());
        auto& boxes = dzt::win::MessageBoxScript::instance();
        // Earlier steps may have shown boxes too. If two were recorded before the save, printing
        // starts at index 2.
        const std::size_t before = boxes.calls().size();
        if (dialog.UpdateData(TRUE)) {
            std::printf("stored %s\n", stored().c_str());
        } else {
            std::printf("failed\n");
            for (std::size_t i = before; i < boxes.calls().size(); ++i)
                std::printf("%s\n", quoted(boxes.calls()[i].text).c_str());
            // The run goes on after a failed save, so the edit and the picture still show the
            // state it left behind.
            status = 1;
        }
        printShown(dialog.m_hWnd, label());
    }
    // Taken last, so it shows the dialog after all choices and the entered text. A picture that
    // cannot be written gives 1 even if the save succeeded.
    if (!o.png.empty()) {
        if (auto written = dzt::gdi::writeWindowPng(dialog.m_hWnd, o.png); written.isError()) {
            printError(written.error());
            return finish(1);
        }
    }
    return finish(status);
}

} // namespace dzthost
