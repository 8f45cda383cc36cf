// The main of every C++ test program. It exits as Google Test's own main does, except
// when every test it ran was skipped (GTEST_SKIP): then it exits with 77, which ctest
// reports as a skipped test rather than as one that passed.
#include <gtest/gtest.h>

namespace {
constexpr int all_skipped_exit_code = 77;
}

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    const auto& unit = *::testing::UnitTest::GetInstance();
    if (result == 0 && unit.test_to_run_count() > 0 && unit.skipped_test_count() == unit.test_to_run_count())
        return all_skipped_exit_code;
    return result;
}
