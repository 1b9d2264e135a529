#pragma once
// The box in which the program shows an error.
#include <QString>
#include <QStringList>
#include <string>

namespace vcl::qt {

// Modal over every window of the program: the stop icon, the text, one OK
// button. Returns once the box is closed (OK, Enter, Escape, its close box,
// its native window destroyed by another program) or the application ends.
// Ctrl+C copies caption, text and button to the clipboard in the layout of
// the Windows message box, which people paste into bug reports.
void ShowErrorBox(const std::string& caption, const std::string& text);

// The clipboard text of a message box.
QString MessageBoxClipboardText(const QString& caption, const QString& text, const QStringList& buttons);

}  // namespace vcl::qt
