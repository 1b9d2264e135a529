#pragma once
// The two text rules of the application object.
#include <exception>
#include <functional>
#include <string>
#include <string_view>

#include "vcl/driver/platform.h"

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

// The error box's text as a box shows it when a word (a run without white
// space, such as a long number that was no valid entry) is wider than
// `widest` in the box's font: such a word is cut into pieces, each as wide
// as fits in `widest` (one character at least), with `mark` between them,
// a line break or a break opportunity, so that the word wraps instead of
// being cut off at the box's edge or making the box wider than the screen.
// Other words stay whole, so a line still breaks between words where it
// can. `width` measures a piece of the text (UTF-8) in the box's font. The
// message itself, what the box copies, stays as it was.
std::string WithBreaksInLongWords(std::string_view text, int widest, std::string_view mark,
                                  const std::function<int(std::string_view)>& width);

// The message as the error box shows it on a screen whose free area is
// `area`: a word wider than a quarter of that area, 250 pixels at most (a
// long number that was no valid entry), is cut into lines no wider, so
// that it shows whole instead of being cut off at the box's edge or making
// the box wider than the screen. Where the box would then be taller than
// the screen (a long entry on a small or scaled one), its lines widen an
// eighth of the screen at a time, as long as the box stays within the
// screen's width. `box` measures the box and joins the pieces.
std::string ErrorBoxShownMessage(const std::string& message, const driver::Rect& area, driver::ErrorBoxMeasures& box);

// What Ctrl+C in an error box copies, as Windows' message box lays it out
// (people paste it into bug reports): the caption, the message and the
// buttons' captions, each between rules, one line break ("\n") after each.
std::string ErrorBoxCopyText(std::string_view caption, std::string_view message, std::string_view button);

// The message of an exception: Message() of the program's exceptions,
// "Out of memory" for std::bad_alloc, what() of any other std::exception,
// a fixed text for anything else.
std::string ExceptionMessage(std::exception_ptr error);

}  // namespace vcl
