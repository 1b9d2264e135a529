#pragma once
// The modal input dialog.
#include <string>

namespace vcl {

// Asks for a text in a dialog built for this call: the edit box starts with
// `defaultText` selected and takes at most 255 characters. Returns the typed
// text when confirmed with OK, `defaultText` on every other way of closing.
// Raises EAbort when the dialog was ended because the application is ending.
std::string InputBox(const std::string& caption, const std::string& prompt, const std::string& defaultText);

}  // namespace vcl
