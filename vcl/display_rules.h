#pragma once
// The two text rules of the application object.
#include <exception>
#include <string>
#include <string_view>

namespace vcl {

// The application title from the program file's path: the name without its
// directory, cut before its first ".", the first character as it is and the
// rest in lower case ("C:\\APPS\\CALC.EXE" and "CALC.EXE" give "Calc").
// Both "/" and "\\" separate directories. The name is UTF-8; each character
// after the first takes its simple lowercase mapping of Unicode, whatever
// the locale ("AÉÎÕ" gives "Aéîõ"). Bytes that are no UTF-8 stay as they are.
std::string TitleFromProgramFile(std::string_view path);

// The error box's text: a full stop is appended unless the message is empty
// or its last byte is '.' or any other code of 46 or less (' ', '!', '\'',
// ')', ',', '-', ...).
std::string WithFullStop(std::string_view message);

// The message of an exception: Message() of the program's exceptions,
// "Out of memory" for std::bad_alloc, what() of any other std::exception,
// a fixed text for anything else.
std::string ExceptionMessage(std::exception_ptr error);

}  // namespace vcl
