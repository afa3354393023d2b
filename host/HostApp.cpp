/*
 * Runs the host side of the library: it reads start-up options, attaches the library and answers
 * it until it is detached. Parsed options are stored in a HostApp, and start() applies them before
 * it creates the main window. From then on the library reaches the host in two ways, through
 * request() on the callback object and through messages to the main window. A file-wide pointer to
 * the started host leads the static window procedure back to the object. stop() withdraws what was
 * registered before it detaches the library.
 */
#include "host/HostApp.h"

#include "base/host/CHostState.h"
#include "base/host/CrashGuard.h"
#include "entry/DllMain.h"
#include "base/host/HostMessages.h"
#include "base/host/HostRequests.h"
#include "base/host/IHostProject.h"
#include "base/host/OutputPane.h"
#include "host/HostOutputPane.h"
#include "host/HostProjectLink.h"
#include "platform/afx/CImageList.h"
#include "platform/core/Utf.h"
#include "platform/module/ModuleTable.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/SystemSettings.h"
#include "platform/win/ThreadState.h"
#include "platform/win/WindowManager.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace dzthost {

namespace {

// Set by start() once the library has attached and cleared by stop(). There is one slot, so a
// second started host would take the place of the first.
HostApp* g_current = nullptr;
constexpr const char16_t* kMainWindowClass = u"DztHostFrame";

bool parseNumber(const std::string& text, std::uint64_t& out)
{
    // strtoull accepts a minus sign and wraps the result to a huge value, so a leading one is
    // refused beforehand.
    if (text.empty() || text[0] == '-')
        return false;
    // strtoull reports overflow through errno but does not reset it on success, so an old error
    // has to be cleared first.
    errno = 0;
    char* end = nullptr;
    // Base 0 follows the prefix: "0x10" is 16, "010" is 8 and "10" is 10. The output is written
    // even when the text is then refused.
    out = std::strtoull(text.c_str(), &end, 0);
    return errno == 0 && end && *end == 0;
}

} // namespace

bool parseSize(const std::string& text, int& width, int& height)
{
    const auto x = text.find('x');
    std::uint64_t w = 0, h = 0;
    // Splits at the first x, so "1280x1024" gives 1280 and 1024. The character test at the end
    // shuts out signs and blanks that strtoull would accept.
    if (x == std::string::npos || !parseNumber(text.substr(0, x), w) || !parseNumber(text.substr(x + 1), h) || w < 1
        || h < 1 || w > 16000 || h > 16000 || text.find_first_not_of("0123456789x") != std::string::npos)
        return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

namespace {

// --screen, --metric and --sys-color: the settings of the system the host runs on.
int parseSettingOption(const std::string& name, const std::string& value, HostOptions& options, std::string& error)
{
    if (name == "--screen") {
        int w = 0, h = 0;
        // The work area leaves the taskbar room at the bottom.
        if (!parseSize(value, w, h) || h <= 40) {
            error = "--screen: '" + value + "' is not WxH (height above 40)";
            return -1;
        }
        options.screen = std::make_pair(w, h);
        return 2;
    }
    const auto eq = value.find('=');
    // Without an equals sign the whole value is the key and the rest is empty, which both the
    // metric and the colour branch refuse.
    const std::string key = value.substr(0, eq == std::string::npos ? value.size() : eq);
    const std::string rest = eq == std::string::npos ? std::string() : value.substr(eq + 1);
    if (name == "--metric") {
        const int index = dzt::win::metricIndex(key);
        std::uint64_t v = 0;
        // The upper limit also keeps the later cast to int exact.
        if (index < 0 || !parseNumber(rest, v) || v > 10000) {
            error = "--metric: '" + value + "' is not SM_NAME=VALUE with a stored metric such as SM_CYCAPTION";
            return -1;
        }
        options.metrics.emplace_back(index, static_cast<int>(v));
        return 2;
    }
    const int index = dzt::win::colorIndex(key);
    std::uint64_t rgb[3] = {};
    std::size_t from = 0;
    bool ok = index >= 0;
    for (int k = 0; ok && k < 3; ++k) {
        const std::size_t comma = rest.find(',', from);
        const bool last = k == 2;
        // The first two channels must be followed by a comma and the third must not. "255,128,0"
        // passes, "1,2" fails at the second channel and "1,2,3,4" at the third.
        if ((comma == std::string::npos) != last) {
            ok = false;
            break;
        }
        ok = parseNumber(rest.substr(from, last ? std::string::npos : comma - from), rgb[k]) && rgb[k] <= 255;
        // After the last channel comma is npos and this sum wraps to 0, which does no harm because
        // the loop ends there.
        from = comma + 1;
    }
    if (!ok) {
        error = "--sys-color: '" + value + "' is not COLOR_NAME=R,G,B such as COLOR_WINDOW=255,255,255";
        return -1;
    }
    options.colors.emplace_back(index, RGB(static_cast<BYTE>(rgb[0]), static_cast<BYTE>(rgb[1]), static_cast<BYTE>(rgb[2])));
    return 2;
}

} // namespace

int parseHostOption(const std::vector<std::string>& args, std::size_t i, HostOptions& options, std::string& error)
{
    const std::string& name = args[i];
    const bool setting = name == "--screen" || name == "--metric" || name == "--sys-color";
    if (name != "--module" && name != "--product-flags" && !setting)
        return 0;
    if (i + 1 >= args.size()) {
        error = name + " needs a value";
        return -1;
    }
    if (setting)
        return parseSettingOption(name, args[i + 1], options, error);
    std::uint64_t value = 0;
    // The module number is stored as an int, so it may not exceed the largest one; product flags
    // may use all 64 bits.
    if (!parseNumber(args[i + 1], value) || (name == "--module" && value > 0x7FFFFFFF)) {
        error = name + ": '" + args[i + 1] + "' is not a valid number";
        return -1;
    }
    if (name == "--module") {
        options.module = static_cast<int>(value);
        // Lets start() tell an explicit --module 16 from the default of 16.
        options.moduleGiven = true;
    } else {
        options.productFlags = value;
    }
    return 2;
}

HostApp::HostApp(HostOptions options)
    : m_options(options)
{
}

HostApp::~HostApp()
{
    // Returns at once if start() failed or stop() has already run.
    stop();
}

HostApp* HostApp::current()
{
    return g_current;
}

bool HostApp::start()
{
    if (m_started)
        return true;
    // The library is linked into the host: its module is the one holding its entry routine.
    m_library = dzt::module::ModuleTable::instance().moduleOfAddress(reinterpret_cast<const void*>(&DllMain));
    // A refused attach is answered with a detach right here, because m_started is still false and
    // stop() would skip it.
    if (!DllMain(m_library, DLL_PROCESS_ATTACH, nullptr)) {
        std::fprintf(stderr, "dzthost: the library did not initialise\n");
        DllMain(m_library, DLL_PROCESS_DETACH, nullptr);
        return false;
    }
    m_started = true;
    // Must be set before the window is created, as CreateWindowEx already sends messages to
    // mainWindowProc().
    g_current = this;

    auto& settings = dzt::win::SystemSettings::instance();
    if (m_options.screen)
        settings.setScreenSize(m_options.screen->first, m_options.screen->second);
    for (auto [index, value] : m_options.metrics)
        settings.setMetric(index, value);
    if (!m_options.colors.empty())
        settings.setColors(m_options.colors);

    WNDCLASS wc;
    wc.lpfnWndProc = &HostApp::mainWindowProc;
    wc.lpszClassName = kMainWindowClass;
    wc.hInstance = dzt::module::ModuleTable::instance().executable();
    RegisterClass(&wc);
    m_mainWindow = CreateWindowEx(0, kMainWindowClass, u"dzthost", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT,
        CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, wc.hInstance, nullptr);
    dzt::win::setThreadMainWindow(m_mainWindow);
    m_mainObject = std::make_unique<CWnd>();
    // Binds the object to the existing handle; stop() has to detach it again before the window is
    // destroyed.
    m_mainObject->Attach(m_mainWindow);
    m_pMainWnd = m_mainObject.get();

    m_treeImages = std::make_unique<CImageList>();
    // The list of 16 by 16 images starts empty and grows by eight at a time.
    m_treeImages->Create(16, 16, ILC_COLOR32 | ILC_MASK, 0, 8);

    CHostState* state = getHostState();
    state->projectOpen = 0;
    state->hostMainWnd = m_mainWindow;
    m_outputPane = std::make_unique<HostOutputPane>();
    // A chosen module sees its own entries only; otherwise nothing is filtered out.
    setOutputShowAllModules(m_options.moduleGiven ? 0 : 1);

    // The library's project takes the callback; without one the host's link carries it.
    if (IHostProject* project = dzt::host::currentHostProject()) {
        project->setHostCallback(this);
    } else {
        m_project = std::make_unique<HostProjectLink>(this);
        // Registers a plain pointer while m_project keeps the ownership, so stop() must clear the
        // registration before it frees the link.
        dzt::host::setCurrentHostProject(m_project.get());
    }
    return true;
}

void HostApp::stop()
{
    if (!m_started)
        return;
    if (IHostProject* project = dzt::host::currentHostProject()) {
        // Takes the callback back only if it is still this host's, so one set by somebody else
        // stays in place.
        if (project->hostCallback() == this)
            project->setHostCallback(nullptr);
        if (project == m_project.get())
            dzt::host::setCurrentHostProject(nullptr);
    }
    m_project.reset();
    m_outputPane.reset();
    m_treeImages.reset();
    if (CHostState* state = dzt::host::hostStateIfConstructed())
        state->hostMainWnd = nullptr;
    if (dzt::win::threadMainWindow() == m_mainWindow)
        dzt::win::setThreadMainWindow(nullptr);
    m_pMainWnd = nullptr;
    // Separates the handle from the object, leaving DestroyWindow below as the one call that ends
    // the window.
    if (m_mainObject)
        m_mainObject->Detach();
    m_mainObject.reset();
    // g_current and m_mainWindow are still set here, so messages sent during destruction still
    // reach onMessage(). The image list is already gone by then.
    DestroyWindow(m_mainWindow);
    m_mainWindow = nullptr;
    // The library is detached last, after its callback, the shared window handle and the host's
    // own objects have been withdrawn. current() still answers this host during the call.
    DllMain(m_library, DLL_PROCESS_DETACH, nullptr);
    m_started = false;
    if (g_current == this)
        g_current = nullptr;
}

INT_PTR HostApp::request(int code, INT_PTR a, INT_PTR b, INT_PTR)
{
    switch (code) {
    case HR_HAS_PRODUCT_FLAGS: {
        // Argument a holds the low 32 bits and b the high ones: a = 0 with b = 1 asks for bit 32.
        // The 32-bit casts keep a negative a from filling the high half with sign bits.
        const std::uint64_t mask
            = (static_cast<std::uint64_t>(static_cast<std::uint32_t>(b)) << 32) | static_cast<std::uint32_t>(a);
        // Every requested bit must be present, and an empty mask is answered with 0.
        return mask != 0 && (m_options.productFlags & mask) == mask ? 1 : 0;
    }
    case HR_ACTIVE_MODULE_ID:
        // b is the address of an int to fill; a null address is tolerated and still answered with
        // 1.
        if (b)
            *reinterpret_cast<int*>(b) = m_options.module;
        return 1;
    case HR_SET_MODULE_STATE:
        return 1;
    case HR_GET_PRODUCT_NAME: {
        if (!b)
            return 0;
        auto* buffer = reinterpret_cast<char16_t*>(b);
        // The caller's buffer must hold kHostProductNameChars units. A longer name is cut to one
        // less, which leaves room for the terminating zero.
        const int n = std::min(m_productName.GetLength(), kHostProductNameChars - 1);
        std::copy_n(m_productName.GetString(), n, buffer);
        buffer[n] = 0;
        return 1;
    }
    default:
        return 0;
    }
}

LRESULT HostApp::mainWindowProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam)
{
    // The handle is still null while CreateWindowEx runs, so messages that arrive then are also
    // given to the host.
    if (g_current && (g_current->m_mainWindow == h || !g_current->m_mainWindow))
        return g_current->onMessage(h, msg, wParam, lParam);
    return DefWindowProc(h, msg, wParam, lParam);
}

LRESULT HostApp::onMessage(HWND h, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case UM_CRASH_NOTICE: {
        MSG m;
        m.hwnd = h;
        m.message = msg;
        m.wParam = wParam;
        m.lParam = lParam;
        // Kept so that runSelftestCrash() can count the notices afterwards.
        m_crashNotices.push_back(m);
        std::printf("crash notice: message 0x%X, address 0x%llX, code 0x%08llX\n", msg,
            static_cast<unsigned long long>(wParam), static_cast<unsigned long long>(lParam));
        return 0;
    }
    case UM_HOST_TEXT_REQUEST: {
        // The host owns the record.
        std::unique_ptr<CHostTextRequest> record(reinterpret_cast<CHostTextRequest*>(wParam));
        // The record is deleted when this block ends, so the sender must have allocated it with
        // new and must not use it after the message is handled.
        if (record)
            std::printf("text request: %s\n", dzt::toUtf8(record->text.GetString()).c_str());
        return 0;
    }
    case UM_GET_TREE_IMAGELIST:
        // Lends the pointer only: the host keeps the list, and the answer is null once stop() has
        // released it.
        return reinterpret_cast<LRESULT>(m_treeImages.get());
    case UM_ADD_TREE_IMAGE: {
        // The bitmap's images join the list: the index of the first, -1 when there are none.
        auto* bitmap = reinterpret_cast<CBitmap*>(wParam);
        return m_treeImages && bitmap ? m_treeImages->Add(bitmap, static_cast<CBitmap*>(nullptr)) : -1;
    }
    default:
        return DefWindowProc(h, msg, wParam, lParam);
    }
}

namespace {

void deliberateAccessViolation()
{
    // The volatile address hides the constant from the optimiser, so the write is really carried
    // out. An address this low is normally unmapped and faults.
    volatile std::uintptr_t address = 0x10;
    *reinterpret_cast<volatile int*>(address) = 0x59A;
}

} // namespace

int runSelftestCrash(const std::vector<std::string>&)
{
    HostApp* app = HostApp::current();
    if (!app) {
        std::fprintf(stderr, "dzthost: the host did not start\n");
        return 1;
    }
    // Execution has to come back here after the fault for the lines below to run at all.
    DZT_CRASH_GUARDED(deliberateAccessViolation());
    std::printf("resumed after the access violation\n");
    // Handles waiting messages before the count, so that a notice still in the queue is included.
    dzt::win::pumpUntilIdle();
    std::fflush(stdout);
    // Exactly one notice is a pass; none or a repeated one fails the test.
    return app->crashNotices().size() == 1 ? 0 : 1;
}

} // namespace dzthost
