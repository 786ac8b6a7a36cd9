// The running GoogleTest test, to name the pictures of a mismatch after.
#pragma once

#include <gtest/gtest.h>

#include <string>

inline std::string CurrentTestName() {
  const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
  return std::string(info->test_suite_name()) + "." + info->name();
}
