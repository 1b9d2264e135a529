#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "numbers/limits.h"
#include "numbers/number_list.h"
#include "vcl/sysutils.h"

// The number list is process-wide state; every test starts from the state the
// program starts with and leaves it that way.
class NumberListTest : public ::testing::Test {
 protected:
  void SetUp() override { Reset(); }
  void TearDown() override { Reset(); }

  static void Reset() {
    ReleaseNumbers();
    SetNumbersLimitForTests(kMaxNumbers);
  }

  static void Enter(const std::string& text) {
    EnterNumber([text] { return text; });
  }

  // Enters each text, ignoring the conversion errors of the invalid ones.
  static void EnterAll(const std::vector<std::string>& texts) {
    for (const std::string& text : texts) {
      try {
        Enter(text);
      } catch (const EConvertError&) {
      }
    }
  }
};
