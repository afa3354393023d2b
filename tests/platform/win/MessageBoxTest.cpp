/*
 * Drives MessageBox with nobody at the screen: a queued answer is returned if the box offers it,
 * otherwise the default button is, and the shared script object records the calls.
 */
#include "platform/win/MessageBox.h"

#include <gtest/gtest.h>

using dzt::win::MessageBoxScript;

TEST(MessageBoxTest, RecordsAndAnswersDefaultButton)
{
    EXPECT_EQ(MessageBox(nullptr, u"Text", u"Titel", MB_YESNO | MB_DEFBUTTON2), IDNO);
    EXPECT_EQ(MessageBox(nullptr, u"Text", u"Titel", MB_OK), IDOK);
    ASSERT_EQ(MessageBoxScript::instance().calls().size(), 2u);
    EXPECT_EQ(MessageBoxScript::instance().calls()[0].caption, u"Titel");
}

TEST(MessageBoxTest, ScriptedAnswerMustBeOffered)
{
    auto& script = MessageBoxScript::instance();
    script.pushAnswer(IDCANCEL);
    script.pushAnswer(IDYES); // a plain OK box cannot answer Yes
    // Answers are taken in push order, so IDYES waits for the second box.
    EXPECT_EQ(MessageBox(nullptr, u"a", u"b", MB_YESNOCANCEL), IDCANCEL);
    EXPECT_EQ(MessageBox(nullptr, u"a", u"b", MB_OK), IDOK);
}
