#pragma once
// Text and error part of the platform layer: the exception classes that every
// failure of the program is reported with, and the conversions between whole
// numbers and their text forms.
#include <cstdint>
#include <exception>
#include <string>
#include <string_view>

namespace vcl {

// Every error the program raises carries the text that the error display shows.
class Exception : public std::exception {
 public:
  explicit Exception(std::string message) : message_(std::move(message)) {}

  const std::string& Message() const noexcept { return message_; }
  const char* what() const noexcept override { return message_.c_str(); }

 private:
  std::string message_;
};

// A text that is not a number of the required form.
class EConvertError : public Exception {
 public:
  using Exception::Exception;
};

// Memory for a larger structure could not be obtained.
class EOutOfMemory : public Exception {
 public:
  using Exception::Exception;
};

// The silent error: it ends an action without a word. The application's
// error display shows no box for it (an input dialog taken down because the
// application is ending raises it, so that nothing converts the empty text).
class EAbort : public Exception {
 public:
  EAbort() : Exception("Operation aborted") {}
};

// Converts a whole decimal or hexadecimal text (leading spaces, one optional
// sign, the prefixes "$", "x", "X", "0x", "0X") to a 32-bit signed integer.
// Raises EConvertError for every other text.
int32_t StrToInt(const std::string& text);

// Decimal text of a value: "-" for negatives, no leading zeros, no grouping.
std::string IntToStr(int32_t value);

// The message StrToInt raises for a text that is no integer; the text is
// quoted whole, blanks and all.
std::string InvalidIntegerMessage(std::string_view text);

}  // namespace vcl

// The program's code names these without qualification, as its class library
// would let it.
using vcl::EAbort;
using vcl::EConvertError;
using vcl::EOutOfMemory;
using vcl::Exception;
using vcl::IntToStr;
using vcl::StrToInt;
