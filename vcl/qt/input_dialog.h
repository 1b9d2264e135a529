#pragma once
// The modal dialog in which the user types one line of text.
#include <QPoint>
#include <QRect>
#include <QSize>
#include <optional>
#include <string>

namespace vcl::qt {

// Built afresh for each call and destroyed before it returns. The edit box's
// text when the user confirms with OK; nothing for Cancel, Escape, the close
// box or Alt+F4. A maxLength of 0 or less sets no limit.
std::optional<std::string> RunInputDialog(const std::string& caption, const std::string& prompt,
                                          const std::string& initial, int maxLength);

// Where the outer frame of a dialog of size `outer` goes on `screen`: its
// centre, but never above the screen's top or left of its left edge.
QPoint CenteredFrameOrigin(const QRect& screen, const QSize& outer);

}  // namespace vcl::qt
