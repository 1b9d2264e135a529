#pragma once
// The program's texts are UTF-8 std::strings; Qt's are QStrings.
#include <QString>
#include <string>

namespace vcl::qt {

inline QString ToQt(const std::string& text) { return QString::fromStdString(text); }
inline std::string FromQt(const QString& text) { return text.toStdString(); }

}  // namespace vcl::qt
