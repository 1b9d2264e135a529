#pragma once
// The input dialog: a prompt, a one-line edit box, "OK" and "Cancel",
// built afresh for every call from an in-memory dialog template in the
// platform's dialog font ("MS Sans Serif", 8 points), so that the dialog
// manager lays it out in dialog units of that font.
#include <windows.h>

#include <optional>
#include <string>

namespace vcl::win32 {

// The typed text when closed with OK; nothing for Cancel, Escape, the close
// box, Alt+F4, and for a dialog that the loop's end took down.
std::optional<std::string> RunInputDialog(HWND owner, const std::string& caption, const std::string& prompt,
                                          const std::string& initial, int maxLength);

// The position of a dialog's outer frame of `size`, centred in `area`
// but never above its top or left of its left edge.
POINT CenteredOrigin(const RECT& area, SIZE size);

// The dialog's parts, by control identifier (for tests).
inline constexpr int kInputPromptId = 100;
inline constexpr int kInputEditId = 101;

}  // namespace vcl::win32
