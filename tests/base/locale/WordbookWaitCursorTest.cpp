// The wordbook shows the wait cursor while a language's files load.

#include "base/locale/Wordbook.h"

#include "platform/core/Utf.h"
#include "platform/win/Cursors.h"
#include "tests/testkit/TestSupport.h"

#include <gtest/gtest.h>

namespace {

TEST(WordbookWaitCursorTest, LoadingALanguageShowsTheWaitCursor)
{
    // The wordbook's dictionaries and language stack are shared by the whole process, so they are
    // reset here and again at the end.
    dzt::wordbook::resetForTests();
    dzt::test::TempDir dir;
    dzt::test::writeFileBytes(dir / "texte.de", "Heizung <*> Heizung (de)\n");
    const std::u16string path = dzt::fromUtf8((dir / "texte.de").string());
    HCURSOR arrow = LoadCursor(nullptr, IDC_ARROW);
    SetCursor(arrow);
    auto& cursors = dzt::win::Cursors::instance();

    // Adding a file for a language that isn't current only records it, so no wait has begun until
    // the push reads it.
    addWordbookFile(path.c_str(), u"de");
    EXPECT_EQ(cursors.waitsBegun(), 0u);
    pushWordbookLanguage(u"de");
    EXPECT_EQ(std::u16string(translateWordbook(u"Heizung")), u"Heizung (de)");
    EXPECT_EQ(cursors.waitsBegun(), 1u);
    EXPECT_EQ(cursors.waitCount(), 0);
    EXPECT_EQ(GetCursor(), arrow);
    // A language loaded once needs no wait again.
    pushWordbookLanguage(u"xx");
    // The push of xx begins the second wait; the pop returns to de, already loaded, so the count
    // stays at 2.
    EXPECT_EQ(cursors.waitsBegun(), 2u);
    popWordbookLanguage();
    EXPECT_EQ(cursors.waitsBegun(), 2u);
    EXPECT_EQ(std::u16string(translateWordbook(u"Heizung")), u"Heizung (de)");
    dzt::wordbook::resetForTests();
}

} // namespace
