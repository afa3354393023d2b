/*
 * Runs a HostApp inside the test process and checks which lines its output pane writes. The
 * fixture installs a line sink that collects the lines, the base library's output calls reach the
 * pane between start and stop, and the collected lines are compared in order with the expected
 * text.
 */
#include "host/HostOutputPane.h"

#include "base/host/OutputPane.h"
#include "host/HostApp.h"
#include "host/HostModules.h"
#include "model/element/CProElement.h"
#include "model/project/myExtensionModule.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using dzthost::HostApp;
using dzthost::HostOptions;

// A room with a fixed number and name, which the pane joins to the "1.2 Bad" of the error and
// warning lines.
class Room : public CProElement {
public:
    Room()
        : CProElement(PT_RAUM)
    {
    }
    LPCTSTR getName() override { return u"Bad"; }
    CString getFullNumber() override { return u"1.2"; }
};

class HostOutputPaneTest : public testing::Test {
protected:
    void SetUp() override
    {
        dzthost::HostOutputPane::setLineSink([this](const std::string& line) { lines.push_back(line); });
    }
    // The sink holds this and writes to lines, so it must be gone before the fixture is destroyed.
    void TearDown() override { dzthost::HostOutputPane::setLineSink({}); }

    std::vector<std::string> lines;
};

// Without --module nothing is filtered out; each entry, log line and status text is one line.
TEST_F(HostOutputPaneTest, PrintsEveryEntryLogLineAndStatus)
{
    HostApp app(HostOptions {});
    ASSERT_TRUE(app.start());
    dzthost::registerExtensionModules();
    Room room;
    beginOutputStatus(u"Lade Projekt...");
    addOutputError(&room, 0, 16, u"Lambda ist nicht angegeben", 0, nullptr, 0, 0, 0);
    addOutputWarning(&room, 0, 0x100A0, u"Dicke fehlt", 0, nullptr, 0, 0, 0);
    // The line break inside this text comes out as a space, so the entry stays one string in the
    // sink.
    addOutputHint(nullptr, 0, 16, u"Zeile eins\nZeile zwei", 0, nullptr, 0, 0, 0);
    appendOutputText(u"MODIFIED 1 ");
    endOutputStatus(u"fertig");
    app.stop();
    addOutputErrorText(u"after the host stopped"); // no pane any more: nothing

    const std::vector<std::string> expected = {
        "Lade Projekt...",
        "FEHLER (-Allgemein-) in 1.2 Bad : Lambda ist nicht angegeben",
        "WARNUNG in 1.2 Bad: Dicke fehlt",
        "HINWEIS (-Allgemein-): Zeile eins Zeile zwei",
        "MODIFIED 1 ",
        "fertig",
    };
    EXPECT_EQ(lines, expected);
}

// With --module the pane sees that module's entries only.
TEST_F(HostOutputPaneTest, ChosenModuleFiltersEntries)
{
    HostOptions options;
    std::string error;
    // Starting at index 0, the name and its value are used up, hence the 2.
    ASSERT_EQ(dzthost::parseHostOption({ "--module", "7" }, 0, options, error), 2);
    EXPECT_TRUE(options.moduleGiven);
    HostApp app(options);
    ASSERT_TRUE(app.start());
    addOutputErrorText(u"Modul 0");
    addOutputError(nullptr, 0, 7, u"Modul 7", 0, nullptr, 0, 0, 0);
    app.stop();
    const std::vector<std::string> expected = { "FEHLER in Modul 7: " };
    EXPECT_EQ(lines, expected);
}

} // namespace
