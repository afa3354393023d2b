#include "tests/testkit/TestSupport.h"

#include <gtest/gtest.h>

namespace {

// Every test starts from clean process-wide state.
class ResetListener : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override { dzt::test::resetProcessState(); }
};

} // namespace

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append(new ResetListener);
    return RUN_ALL_TESTS();
}

#if defined(DZT_SANITIZE)
// fontconfig keeps its configuration and caches until exit without freeing
// them; those blocks are not ours to release.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
#endif
