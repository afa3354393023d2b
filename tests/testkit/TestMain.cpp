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
