/*
 * Turns a command line into one call of a command function and an exit code. The arguments pass
 * through three stages: the language options are taken first, then the host options are read one
 * after another from the front, and the argument where they stop is looked up by name in the
 * command table. The chosen command runs with the application started, the language and product
 * names set and the extension modules registered, and receives just the arguments after its name.
 * The help text is printed from the same table, so a row added there is both callable and listed.
 */
#include "host/HostCommands.h"

#include "base/region/CRegionManager.h"
#include "host/HostApp.h"
#include "host/HostLanguage.h"
#include "host/HostModules.h"
#include "platform/core/Utf.h"
#include "platform/win/MessageBox.h"

#include <cstdio>
#include <string_view>

#ifndef DZT_VERSION
// Used when the build defines no version. It is printed through %s, so a definition given by the
// build has to be a string literal too, quotes included.
#define DZT_VERSION "0.1.0"
#endif

namespace dzthost {

// These functions share the signature of Command::run, because the table stores their addresses
// there. A new command needs a declaration here and a row in commands(). runSelftestCrash and
// runTranslate have rows as well, but their declarations come from the included headers.
int runProNode(const std::vector<std::string>& args);
int runSpy(const std::vector<std::string>& args);
int runUnit(const std::vector<std::string>& args);
int runValue(const std::vector<std::string>& args);
int runConvert(const std::vector<std::string>& args);
int runFormula(const std::vector<std::string>& args);
int runTreeDoc(const std::vector<std::string>& args);
int runVdi(const std::vector<std::string>& args);
int runLocalize(const std::vector<std::string>& args);
int runScreenshot(const std::vector<std::string>& args);
int runTestcard(const std::vector<std::string>& args);
int runOpen(const std::vector<std::string>& args);
int runUValue(const std::vector<std::string>& args);
int runImage(const std::vector<std::string>& args);
int runConvertOld(const std::vector<std::string>& args);
int runControls(const std::vector<std::string>& args);
int runDialog(const std::vector<std::string>& args);
int runViewDlg(const std::vector<std::string>& args);
int runWait(const std::vector<std::string>& args);
int runExchange(const std::vector<std::string>& args);
int runMenu(const std::vector<std::string>& args);
int runLayers(const std::vector<std::string>& args);
int runSection(const std::vector<std::string>& args);
int runTempProfile(const std::vector<std::string>& args);
int runVm(const std::vector<std::string>& args);
int runStyle(const std::vector<std::string>& args);
int runMsgBox(const std::vector<std::string>& args);
int runInfo(const std::vector<std::string>& args);
int runColor(const std::vector<std::string>& args);
int runListBox(const std::vector<std::string>& args);
int runIcon(const std::vector<std::string>& args);
int runImageWnd(const std::vector<std::string>& args);
int runFrame(const std::vector<std::string>& args);

namespace {

// Prints to standard output and answers 0, so that run() can return the call directly as the exit
// code. It needs no started application, because the table holds only literals and function
// addresses.
int printHelp()
{
    // This text is itself the format string, so a percent sign added to it has to be doubled.
    std::printf("usage: dzthost [--version] [--help] [--module N] [--product-flags MASK] COMMAND [ARGS...]\n\n"
                "  --module N                               active program module (default 16); without it the output\n"
                "                                           pane prints the entries of every module\n"
                "  --product-flags MASK                     product variant flags (default 0; 0x100000000 is the\n"
                "                                           CAD connection)\n"
                "  --screen WxH                             one monitor of that size (default 1920x1080)\n"
                "  --metric SM_NAME=VALUE                   a system metric, such as SM_CYCAPTION=30\n"
                "  --sys-color COLOR_NAME=R,G,B             a system colour, such as COLOR_3DFACE=240,240,240\n");
    std::printf("%s\ncommands:\n", languageOptionsHelp().c_str());
    // Pads the usage to 40 columns but does not cut it. "vdi FILE" has 8 characters and gets 32
    // spaces of padding, while a longer usage such as that of "unit" pushes its summary further
    // right on the same line.
    for (const auto& c : commands())
        std::printf("  %-40s %s\n", c.usage, c.summary);
    return 0;
}

// Message boxes have no screen here: each is printed while a command runs,
// from before the library starts, so the boxes of its start-up show too.
class MessageBoxPrinter {
public:
    // Installs the observer on the one shared script object, so boxes are printed whichever part
    // of the program raises them, for as long as this object lives.
    MessageBoxPrinter()
    {
        // The lambda captures nothing and so does not depend on this object's address. Printing to
        // standard error keeps the boxes apart from what a command writes to standard output.
        dzt::win::MessageBoxScript::instance().setObserver([](const dzt::win::MessageBoxCall& call) {
            std::fprintf(stderr, "%s: %s\n", dzt::toUtf8(call.caption).c_str(), dzt::toUtf8(call.text).c_str());
        });
    }
    // Clears the observer instead of putting an earlier one back, so two printers must not
    // overlap: the end of the inner one would silence the outer one as well.
    ~MessageBoxPrinter() { dzt::win::MessageBoxScript::instance().setObserver(nullptr); }
    // A copy's destructor would clear the observer while the first printer is still in use.
    MessageBoxPrinter(const MessageBoxPrinter&) = delete;
    MessageBoxPrinter& operator=(const MessageBoxPrinter&) = delete;
};

} // namespace

// The returned reference stays valid until the program ends. The name is what run() compares,
// whereas the help shows only usage and summary, so the name has to be repeated at the start of
// the usage.
const std::vector<Command>& commands()
{
    // Built once, on the first call. run() takes the first row whose name matches, so a second row
    // with the same name could not be reached. A name that begins with dashes, such as
    // "--selftest-crash", is reached only if parseHostOption answers 0 for it, since the host
    // options are read before the table is searched.
    static const std::vector<Command> table = {
        {"--selftest-crash", "--selftest-crash", "bracket a deliberate access violation, show the crash notice",
            &runSelftestCrash},
        {"translate", "translate [--lang CODE] TEXT...", "print the translation of each key text", &runTranslate},
        {"pronode", "pronode FILE [--depth -1|0] [--scrambled] [--out OUT]", "read a ProNode file and write its tree",
            &runProNode},
        {"spy", "spy [--children N] [--size WxH] [--script FILE] [--tree]",
            "run a script of user actions on the main window and print every message", &runSpy},
        {"unit", "unit KEY TEXT [--unit ID] [--format 0-3] [--precision 0-8]",
            "read TEXT with a unit setting; print the base value and the display text", &runUnit},
        {"value", "value CLASS TEXT [--system 0|1|2]", "read TEXT into a CEinheiten class; print it and its unit",
            &runValue},
        {"convert", "convert VALUE FROM TO", "convert a number between two unit ids", &runConvert},
        {"formula", "formula TEXT [--var CODE=VALUE]... [--project FILE]", "evaluate a formula over the given variables",
            &runFormula},
        {"treedoc", "treedoc FILE [--scrambled] [--dump]", "read a tree document and write it back, or dump it",
            &runTreeDoc},
        {"vdi", "vdi FILE", "show the tree, the record counts and the stop of a VDI 3805 file", &runVdi},
        {"localize",
            "localize PATH [--program-folder DIR] [--region CODE] [--program-lang CODE] [--print-lang CODE] "
            "[--prefix P [--prefix-only]] [--online]",
            "show the region and language variants of a data file tried and taken", &runLocalize},
        {"screenshot", "screenshot --png OUT [--size WxH] [--script FILE] [--fixed-metrics ADVANCE] [--product NAME]",
            "write the main window with its frame and caption as PNG, after the script", &runScreenshot},
        {"testcard", "testcard gdi|afx --png OUT [--record] [--fixed-metrics ADVANCE]",
            "draw the drawing layer's test card into 640 x 480 and write it as PNG", &runTestcard},
        {"open", "open FILE [--tree [--tree-filter TYPE]] [--save OUT] [--answer yes|no]... [--materials] [--import-materials ID] [--values ID [--code CODE]...]"
            " [--general] [--components ID [--nested-follow 0|1]] [--ascii ID]"
            " [--cad FIELD=VALUE]... [--label ID] [--fixture-table TABLE] [--fixture ID --kind TEXT]",
            "load a project file, print what the load reported and its tree, save it again", &runOpen},
        {"uvalue", "uvalue FILE [--code CODE]",
            "load a project file and print each catalogue component's code, name, kind, thickness, R'', R' and U",
            &runUValue},
        {"image", "image FILE [--png OUT] [--stretch WxH] [--halftone] [--transparent R,G,B] [--strip CX]",
            "load a picture; print its size, depth, alpha and first pixel; draw it or its strip's images", &runImage},
        {"convert-old", "convert-old FILE --out NEW [--raw]",
            "convert a project of the older generation and save it in the current format", &runConvertOld},
        {"controls", "controls [--list] [--disabled] [--common] [--skin] [--style FILE] [--script FILE] [--png OUT] [--fixed-metrics ADVANCE]",
            "open a gallery of the standard controls, run the script, print each control and its state", &runControls},
        {"dialog", "dialog MODULE|lang ID [--script FILE] [--png OUT] [--fixed-metrics ADVANCE] [--exchange] [--skin] "
            "[--style FILE] [--page]",
            "run a dialog template modally with the script; print the end code, its controls and its message boxes; "
            "with --page as a property page in a sheet",
            &runDialog},
        {"viewdlg", "viewdlg MODULE|lang ID [--title T] [--script FILE] [--png OUT] [--fixed-metrics ADVANCE]",
            "show a template as a form view in the view-hosting dialog; print its client size, OK and the result",
            &runViewDlg},
        {"wait", "wait [--text T] [--pos N] [--range A,B] [--png OUT]",
            "show the wait window over the main window; print whether the main window is enabled, shown and hidden",
            &runWait},
        {"exchange", "exchange unit KEY|number KEY|einheiten CLASS|float|double|formula LETTER [--value V] [--var CODE=VALUE]... [--choose U|F|P<N>]... [--enter TEXT] [--min A --max B] [--message FMT] [--system 0|1|2] [--disabled] [--png OUT] [--fixed-metrics ADVANCE]",
            "bind one edit of a dialog with the library's exchange; print what it shows, after each popup choice, and what --enter stores", &runExchange},
        {"menu",
            "menu DEFINITION [--hooks] [--align CODE] [--at X,Y] [--state KEYWORD=CHECK,ENABLE]... "
            "[--choose \"TEXT\"|--choose-id N|--cancel] [--script FILE] [--png OUT] [--fixed-metrics ADVANCE] | "
            "menu --unescape TEXT",
            "show a keyword context menu over the main window; print its entries, keys, tracking and result",
            &runMenu},
        {"layers", "layers FILE --code CODE [OP]... [--save OUT]",
            "edit a layered component's layers (--thickness, --width, --remove, --insert, --fit-air, --alternative); "
            "print its layer table and U", &runLayers},
        {"section", "section FILE --code CODE --png OUT [--scale S] [--size WxH]",
            "lay a layered component's cross-section out, write it as PNG and print its items", &runSection},
        {"tempprofile", "tempprofile FILE --code CODE [--rsi R] [--rse R] [--print] [--png OUT] [--size WxH]",
            "print the temperatures at a layered component's layer faces and draw its profile as PNG",
            &runTempProfile},
        {"vm", "vm [--bpp N] [--high-contrast black|white]",
            "update the visual manager's colours; print its class, its inherited values and the global colours", &runVm},
        {"style", "style defaults | style parse FILE | style apply FILE [--bpp N] [--high-contrast black|white] [--dump] "
            "[--background WxH --png OUT] [--overlay IMAGE] | style save FILE --out OUT [--set NAME=R,G,B]... | "
            "style editor [FILE] [--png OUT]",
            "print a fresh visual manager's own style values, each style element as read from FILE, apply FILE, save "
            "it with changed colours, or print the colour editor's properties", &runStyle},
        {"msgbox", "msgbox TEXT [--labels L] [--type T] [--caption C] [--check TEXT [--checked]] [--font FACE] "
            "[--script FILE] [--press INDEX] [--png OUT] [--fixed-metrics ADVANCE]",
            "show the library's message box; print the answer, the check state and the layout", &runMsgBox},
        {"info", "info TEXT [--question] [--keep] [--answer ok|yes|no|esc] [--png OUT] | info --reset | info --absent",
            "show an information message whose answer can be kept; print the answer and what is stored", &runInfo},
        {"color", "color darken|shade|blend|mix5to1|blend70to30|softhighlight ARG...",
            "print a colour function's result for colours given as r,g,b", &runColor},
        {"listbox", "listbox ITEM... [--combo [--open]] [--lines N] [--picture I=FILE]... [--disabled] [--select I] "
            "[--png OUT]",
            "fill a multi-line list box or combo box; print each item's height and background and the opened list",
            &runListBox},
        {"icon", "icon NAME [--nine-slice WxH] [--png OUT]",
            "load an image of the support folder's icons; print its path, size and nine-slice pieces", &runIcon},
        {"imagewnd", "imagewnd FILE [--style S] [--size WxH] [--bg-mode 1|2|3] [--bg R,G,B] [--transparent R,G,B] "
            "[--frame] [--png OUT]",
            "show an image in an image window; print the paint's drawing calls", &runImageWnd},
        {"frame", "frame [--size WxH] [--menus \"A,B\"] [--toolbar N] [--status \"TEXT\"] [--open-menu N] [--hover CMD] "
            "[--press CMD] [--tabs \"A,B\"] [--tasks \"T1,T2\"] [--bpp N] [--high-contrast black|white] [--script FILE] "
            "[--png OUT] [--record] [--cool-toolbar [--hidden CMD]...] [--modules \"A,B\" [--checked N]] "
            "[--subtabs \"x,y\" [--checked-sub N]] [--combo] [--ribbon-scale F] [--style FILE] [--overlay IMAGE] "
            "[--caption-bar [--title T] [--maximized] [--inactive] [--caption-height N] [--hit X,Y]... "
            "[--save-state PROFILE]] [--image-button BITMAP|FILE [--button-state normal|hover|pressed|disabled]]",
            "build the main frame with its menu bar, toolbar, status bar, tabs and tasks; print its commands and "
            "with --record the visual manager's operations; with the library's toolbar, module tabs or a combo box "
            "print those bars' buttons; the caption bar's buttons, hit codes and saved state; the image button's "
            "paint", &runFrame},
    };
    return table;
}

// Answers the process exit code: 0 for help and version, 2 for a command line that cannot be used,
// 1 when the application does not start, and otherwise whatever the command itself returns.
int run(int argc, char** argv)
{
    // Skips the program name, so argc has to be at least 1.
    std::vector<std::string> args(argv + 1, argv + argc);
    LanguageOptions language;
    // Comes before args[0] is looked at, so a wrong language option ends the run with 2 even when
    // --help is also given.
    if (std::string error; !extractLanguageOptions(args, language, error)) {
        std::fprintf(stderr, "dzthost: %s\n", error.c_str());
        return 2;
    }
    // An empty command line counts as a request for help and succeeds. Help and version are
    // recognised here only as the first argument, so they are answered before any host option is
    // read and without starting the application.
    if (args.empty() || args[0] == "--help" || args[0] == "-h")
        return printHelp();
    if (args[0] == "--version") {
        std::printf("dzthost %s (stand-in host of libDZTBase)\n", DZT_VERSION);
        return 0;
    }
    HostOptions options;
    // Index of the first argument not yet used up by a host option. When the loop ends it is the
    // position of the command's name.
    std::size_t first = 0;
    for (;;) {
        // Tested before each parse, so the parser is handed a valid index. As args is not empty at
        // this point, the message appears only after at least one host option was read with
        // nothing behind it.
        if (first >= args.size()) {
            std::fprintf(stderr, "dzthost: no command given (see dzthost --help)\n");
            return 2;
        }
        std::string error;
        // The answer is the number of arguments the option took, 0 when the argument is no host
        // option, or a negative number with the reason in error. If "--module 3 unit KEY 12" uses
        // two arguments for the module, first becomes 2, the next call answers 0 for "unit" and
        // the loop ends.
        const int used = parseHostOption(args, first, options, error);
        // Has to be ruled out before the cast below, which would turn a negative count into a huge
        // index.
        if (used < 0) {
            std::fprintf(stderr, "dzthost: %s\n", error.c_str());
            return 2;
        }
        if (used == 0)
            break;
        first += static_cast<std::size_t>(used);
    }
    // A linear search by exact, case-sensitive name. The application is created only inside a
    // match, so an unknown command is reported without starting anything.
    for (const auto& c : commands())
        if (args[first] == c.name) {
            // Declared before the application and therefore destroyed after it, so boxes raised
            // while the application shuts down are still printed.
            MessageBoxPrinter printer;
            HostApp app(options);
            // Returning here destroys the application and then the printer. The 1 tells a failed
            // start apart from the 2 of a wrong command line.
            if (!app.start())
                return 1;
            // The language options were read before the application existed and take effect only
            // now, after a successful start. All the set-up from here on has to be finished before
            // c.run, which is the last step.
            startLanguage(language);
            // The product's name names its files, such as the caption bar's icon.
            setProductInfo(CString(dzt::fromUtf8(language.product)), getProductVersionName());
            // The application's name and profile are the registry paths' product and company.
            app.setProductName(CString(dzt::fromUtf8(language.product)));
            // The names arrive as UTF-8 from the command line and are converted to UTF-16 for the
            // library's strings.
            app.SetRegistryKey(CString(dzt::fromUtf8(language.company)));
            registerExtensionModules();
            // Passes on only what follows the name: with the arguments "--module 3 unit KEY 12"
            // and first at 2, the command receives "KEY" and "12". The application and the printer
            // stay alive until the command has returned.
            return c.run(std::vector<std::string>(args.begin() + static_cast<std::ptrdiff_t>(first) + 1, args.end()));
        }
    // Reached only when no row matched, since a match always returns from inside the loop.
    std::fprintf(stderr, "dzthost: unknown command '%s' (see dzthost --help)\n", args[first].c_str());
    return 2;
}

} // namespace dzthost
