#include "vcl/qt/compositor_gone.h"

#include <QtGlobal>

#if defined(MIN_MAX_HAVE_WAYLAND_CLIENT) && QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
#include <wayland-client-core.h>

#include <QGuiApplication>
#include <QMessageLogContext>
#include <QString>
#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace vcl::qt {
namespace {

// Qt's connection, for the process's whole life: on Wayland the application
// is never torn down (QtPlatform::Shutdown leaves it to the process's end),
// so the connection is never freed under the handler.
std::atomic<wl_display*> display{nullptr};
QtMessageHandler previous = nullptr;

// Qt marks the connection as broken before it says so and ends the
// process: a message that comes while the connection has an error is Qt's
// last, and the end it announces is made the program's own. The message's
// text is not read, so Qt may word it as it likes.
void Handler(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  previous(type, context, text);
  wl_display* connection = display.load();
  if (connection != nullptr && wl_display_get_error(connection) != 0) {
    std::fflush(stderr);
    std::_Exit(1);
  }
}

}  // namespace

void EndWithOneWhenCompositorGoes() {
  // Asked to, Qt 6.8 reconnects to a compositor that comes back instead of
  // ending: its messages meanwhile are no last word.
  if (qEnvironmentVariableIsSet("QT_WAYLAND_RECONNECT") || display.load() != nullptr) return;
  auto* app = qGuiApp != nullptr ? qGuiApp->nativeInterface<QNativeInterface::QWaylandApplication>() : nullptr;
  if (app == nullptr || app->display() == nullptr) return;
  display.store(app->display());
  previous = qInstallMessageHandler(&Handler);
}

}  // namespace vcl::qt

#else

namespace vcl::qt {

void EndWithOneWhenCompositorGoes() {}

}  // namespace vcl::qt

#endif
