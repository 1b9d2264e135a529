#pragma once
// Every test gets a fresh recording platform and a fresh application object
// in place of the program's one.
#include <gtest/gtest.h>

#include <memory>

#include "tests/vcl/fake_platform.h"
#include "vcl/forms.h"
#include "vcl/platform_access.h"

class CoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto platform = std::make_unique<fake::FakePlatform>();
    fake = platform.get();
    vcl::InstallPlatformForTests(std::move(platform));
    app = std::make_unique<vcl::TApplication>();
    saved = vcl::Application;
    vcl::Application = app.get();
  }
  void TearDown() override {
    app.reset();  // the windows go before the platform they were made on
    vcl::Application = saved;
    vcl::InstallPlatformForTests(nullptr);
  }

  // The only window the platform has made.
  fake::FakeWindow& Window() {
    EXPECT_EQ(fake->windows.size(), 1u);
    return *fake->windows.at(0);
  }

  fake::FakePlatform* fake = nullptr;
  std::unique_ptr<vcl::TApplication> app;
  vcl::TApplication* saved = nullptr;
};
