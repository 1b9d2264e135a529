#include "vcl/qt/compositor_gone.h"

#include <QtGlobal>

#if defined(MIN_MAX_HAVE_WAYLAND_CLIENT)
#include <wayland-client-core.h>

#include <QGuiApplication>
#include <QMessageLogContext>
#include <QString>
#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace vcl::qt {
namespace {

QtMessageHandler previous = nullptr;
// The connection watched, for the process's whole life: on Wayland the
// application is never torn down (QtPlatform::Shutdown leaves it to the
// process's end), so Qt's is never freed under the handler.
std::atomic<wl_display*> display{nullptr};

#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
// Qt's own connection.
wl_display* Watched() {
  auto* app = qGuiApp->nativeInterface<QNativeInterface::QWaylandApplication>();
  return app != nullptr ? app->display() : nullptr;
}

// Qt marks its connection as broken before it says so.
bool Gone() {
  wl_display* connection = display.load();
  return connection != nullptr && wl_display_get_error(connection) != 0;
}
#else
// Built against a Qt that shows no one its connection (the package built
// on Debian 12 runs on Debian 13's Qt 6.8 too): a connection of the
// program's own to the same compositor, which breaks when the compositor
// goes, as Qt's does.
wl_display* Watched() {
  if (!QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) return nullptr;
  return wl_display_connect(nullptr);
}

// A compositor on its way out may hang up on Qt before it does on this
// connection, so a look at the socket alone can come too early: it is asked
// for an answer, which comes at once from a compositor that is there, and
// never from one that is going.
bool Gone() {
  wl_display* connection = display.load();
  return connection != nullptr && wl_display_roundtrip(connection) < 0;
}
#endif

// Qt ends the process once its connection has broken, right after saying
// so: a message that comes while the connection is broken is Qt's last,
// and the end it announces is made the program's own. The message's text is
// not read, so Qt may word it as it likes.
void Handler(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  previous(type, context, text);
  if (type != QtDebugMsg && type != QtInfoMsg && Gone()) {
    std::fflush(stderr);
    std::_Exit(1);
  }
}

}  // namespace

void EndWithOneWhenCompositorGoes() {
  // Asked to, Qt 6.8 reconnects to a compositor that comes back instead of
  // ending: its messages meanwhile are no last word.
  if (qEnvironmentVariableIsSet("QT_WAYLAND_RECONNECT") || display.load() != nullptr || qGuiApp == nullptr) return;
  wl_display* watched = Watched();
  if (watched == nullptr) return;
  display.store(watched);
  previous = qInstallMessageHandler(&Handler);
}

}  // namespace vcl::qt

#else

namespace vcl::qt {

void EndWithOneWhenCompositorGoes() {}

}  // namespace vcl::qt

#endif
