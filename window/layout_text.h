#pragma once
// The text of min_max.layout, compiled into the program by the build.
#include <string_view>

extern const std::string_view kMinMaxLayoutText;
