#include "platform/backend/qt/QtBackend.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCursor>
#include <QDesktopServices>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QSpacerItem>
#include <QTimer>
#include <QUrl>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>
#include <wayland-client-core.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstdlib>
#include <map>

#include "platform/backend/qt/QtBoxStacking.h"
#include "platform/backend/qt/QtNativeWindow.h"
#include "platform/backend/qt/QtScaleFactors.h"
#include "platform/backend/qt/ThemeSound.h"
#include "platform/base/CommandLine.h"
#include "platform/base/FileNames.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Icon.h"
#include "platform/graphics/Region.h"

namespace {

int FloorDiv(int a, int b) { return a / b - (a % b != 0 && (a < 0) != (b < 0)); }

QString ToQString(const std::string& text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }

// Transparent where the icon's mask says so.
QImage ToQImage(const TIcon& icon) {
  const TBitmap& image = icon.Image();
  QImage out(image.Width(), image.Height(), QImage::Format_ARGB32);
  for (int y = 0; y < image.Height(); ++y)
    for (int x = 0; x < image.Width(); ++x) {
      const TColor c = image.GetPixel(x, y);
      out.setPixel(x, y, icon.IsTransparentAt(x, y) ? qRgba(0, 0, 0, 0)
                                                    : qRgb(GetRValue(c), GetGValue(c), GetBValue(c)));
    }
  return out;
}

QMessageBox::Icon ToQIcon(TMessageBoxIcon icon) {
  switch (icon) {
    case mbiInformation: return QMessageBox::Information;
    case mbiQuestion: return QMessageBox::Question;
    case mbiWarning: return QMessageBox::Warning;
    case mbiError: return QMessageBox::Critical;
    case mbiNone: break;
  }
  return QMessageBox::NoIcon;
}

// Makes the box at least as wide as its caption needs in the window manager's title bar: the
// caption in bold, and room for the title bar's icon and buttons. QMessageBox sizes itself from
// its text alone, so the width goes in as a spacer across its layout.
void KeepCaptionRoom(QMessageBox& box, const QString& caption) {
  auto* grid = qobject_cast<QGridLayout*>(box.layout());
  if (!grid || caption.isEmpty()) return;
  QFont bold = box.font();
  bold.setBold(true);
  const QFontMetrics metrics(bold);
  int width = metrics.horizontalAdvance(caption) + 10 * metrics.height();
  // On Wayland Qt draws the title bar itself: the caption at 14 pixels, centred over the whole
  // width and cut before the buttons on the right, so their room counts on both sides.
  if (QGuiApplication::platformName() == QLatin1String("wayland")) {
    QFont title = box.font();
    title.setPixelSize(14);
    width = std::max(width, QFontMetrics(title).horizontalAdvance(caption) + 12 * metrics.height());
  }
  grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(), 0, 1,
                grid->columnCount());
}

// The window's size is the toolkit's alone: equal minimum and maximum sizes tell the desktop so,
// and tiling compositors (sway, i3) float such a window instead of stretching it into a tile.
void SetFixedGeometry(QWidget& window, const TRect& bounds) {
  window.setFixedSize(std::max(bounds.Width(), 0), std::max(bounds.Height(), 0));
  window.setGeometry(bounds.Left, bounds.Top, bounds.Width(), bounds.Height());
}

// Exact pixels: N by N device pixels per toolkit pixel for a whole N, the screen's ratio or
// the user's scale setting cut down to a whole one.
void PrepareQtScaling() {
  using namespace pipsnip::detail;
  if (const char* factor = std::getenv("QT_SCALE_FACTOR")) {
    if (auto whole = WholeScaleFactor(factor))
      setenv("QT_SCALE_FACTOR", whole->c_str(), 1);
    else
      unsetenv("QT_SCALE_FACTOR");
  }
  if (const char* factors = std::getenv("QT_SCREEN_SCALE_FACTORS"))
    setenv("QT_SCREEN_SCALE_FACTORS", WholeScreenScaleFactors(factors).c_str(), 1);
  setenv("QT_SCALE_FACTOR_ROUNDING_POLICY", "Floor", 1);
  unsetenv("QT_AUTO_SCREEN_SCALE_FACTOR");
}

// X11 even inside a Wayland session (XWayland), since windows are placed at absolute positions;
// Wayland itself only without X.
void PrepareQtEnvironment(const char* platform) {
  PrepareQtScaling();
  setenv("QT_QPA_PLATFORM", platform, 1);
}

// Whether Qt's Wayland platform (qt6-wayland) is installed where Qt looks for platforms.
bool HaveWaylandPlatform() {
  QStringList folders;
  if (const char* own = std::getenv("QT_QPA_PLATFORM_PLUGIN_PATH"); own && *own)
    folders += QString::fromLocal8Bit(own).split(QLatin1Char(':'), Qt::SkipEmptyParts);
  for (const QString& folder : QCoreApplication::libraryPaths()) folders += folder + QStringLiteral("/platforms");
  for (const QString& folder : folders)
    if (QFileInfo::exists(folder + QStringLiteral("/libqwayland-generic.so"))) return true;
  return false;
}

// Whether the compositor named by WAYLAND_DISPLAY accepts a connection and Qt can speak to it.
// Qt ends the program when its platform cannot connect or is missing, so this is asked first.
// When the compositor also handed over a socket in WAYLAND_SOCKET, that socket can be taken once
// only and belongs to Qt: the session is trusted as it is.
bool WaylandDisplayAccepts() {
  const char* name = std::getenv("WAYLAND_DISPLAY");
  if (!name || !*name || !HaveWaylandPlatform()) return false;
  if (const char* socket = std::getenv("WAYLAND_SOCKET"); socket && *socket) return true;
  wl_display* display = wl_display_connect(name);
  if (!display) return false;
  wl_display_disconnect(display);
  return true;
}

}  // namespace

struct TQtBackend::TImpl {
  struct TBox {
    QPointer<QMessageBox> Widget;
    std::map<const QAbstractButton*, int> Results;
    std::optional<int> Result;
  };

  // Qt names the windows' class after the program, so the desktop matches each program's
  // windows to its own desktop entry. QApplication keeps these for its lifetime.
  std::string ProgramName;
  int Argc = 1;
  char* Argv[2] = {nullptr, nullptr};
  std::unique_ptr<QApplication> OwnApp;  // null when the program made its own
  QAbstractEventDispatcher* Dispatcher = nullptr;
  std::atomic<bool> Woken{false};
  std::vector<TInputEvent> Pending;
  std::map<TNativeWindowId, std::unique_ptr<TQtNativeWindow>> Windows;
  TNativeWindowId NextWindowId = 1;
  std::map<TMessageBoxId, TBox> Boxes;
  TMessageBoxId NextBoxId = 1;
  std::unique_ptr<TQtBoxStacking> Stacking;
  // On X: windows bypass the window manager while they enter (on Wayland nothing does).
  bool X11 = false;
  std::unique_ptr<TThemeSound> Sound;

  // Our visible windows outside the window manager's reach, bottom first as far as we know (in
  // the order they were made): the ones the manager cannot keep below a box.
  std::vector<QWidget*> VisibleWindows() const {
    std::vector<QWidget*> visible;
    for (const auto& [id, w] : Windows)
      if (w->isVisible() && w->BypassesManager()) visible.push_back(w.get());
    return visible;
  }

  // Before a box shows: a window in view still outside the manager's reach would be painted
  // above the box by every compositing manager, so it becomes the manager's for now. Returns the
  // window the box belongs to: the last made of those shown.
  QWidget* PrepareForBox() {
    QWidget* owner = nullptr;
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRect desktop = screen ? screen->virtualGeometry() : QRect();
    for (const auto& [id, w] : Windows) {
      if (!w->isVisible()) continue;
      if (X11 && w->BypassesManager() && desktop.intersects(w->geometry())) w->SetBypassManager(false);
      if (!w->BypassesManager()) owner = w.get();
    }
    return owner;
  }

  // After the last box: windows whose entrance goes on leave the manager again.
  void AfterBoxes() {
    if (!X11 || !Boxes.empty()) return;
    for (const auto& [id, w] : Windows)
      if (w->Entering) w->SetBypassManager(true);
  }

  struct TMenu {
    QPointer<QMenu> Widget;
    std::optional<int> Result;
  };
  std::map<TPopupMenuId, TMenu> Menus;
  TPopupMenuId NextMenuId = 1;

  TQtNativeWindow* Find(TNativeWindowId id) const {
    auto it = Windows.find(id);
    return it == Windows.end() ? nullptr : it->second.get();
  }

  ~TImpl() {
    for (auto& [id, box] : Boxes) delete box.Widget.data();
    for (auto& [id, menu] : Menus) delete menu.Widget.data();
    Windows.clear();
  }
};

std::unique_ptr<TQtBackend> TQtBackend::Open() {
  if (const char* display = std::getenv("DISPLAY"); display && *display) {
    // The probe stays connected until Qt is: an X server whose last client leaves resets
    // itself, and Qt would wait for that.
    std::unique_ptr<xcb_connection_t, void (*)(xcb_connection_t*)> probe(
        xcb_connect(display, nullptr), xcb_disconnect);
    if (probe && !xcb_connection_has_error(probe.get())) return std::make_unique<TQtBackend>(qpXcb);
  }
  if (WaylandDisplayAccepts()) return std::make_unique<TQtBackend>(qpWayland);
  return nullptr;
}

TQtBackend::TQtBackend(TQtPlatform platform) : FImpl(std::make_unique<TImpl>()) {
  if (!QApplication::instance()) {
    PrepareQtEnvironment(platform == qpWayland ? "wayland" : "xcb");
    FImpl->ProgramName = ExtractFileName(ParamStr(0));
    if (FImpl->ProgramName.empty()) FImpl->ProgramName = "pipsnip";
    FImpl->Argv[0] = FImpl->ProgramName.data();
    FImpl->OwnApp = std::make_unique<QApplication>(FImpl->Argc, FImpl->Argv);
  }
  // Closing a message box must not end anything: the toolkit owns the program's lifetime.
  QApplication::setQuitOnLastWindowClosed(false);
  TImpl* d = FImpl.get();
  FImpl->Stacking = std::make_unique<TQtBoxStacking>([d] { return d->VisibleWindows(); });
  FImpl->X11 = QGuiApplication::platformName() == QLatin1String("xcb");
  FImpl->Sound = std::make_unique<TThemeSound>(QCoreApplication::applicationName().toStdString());
  FImpl->Dispatcher = QAbstractEventDispatcher::instance(QCoreApplication::instance()->thread());
}

TQtBackend::~TQtBackend() = default;

TNativeWindowId TQtBackend::CreateNativeWindow(const TRect& bounds, const std::string& title) {
  const TNativeWindowId id = FImpl->NextWindowId++;
  auto window = std::make_unique<TQtNativeWindow>(id, FImpl->Pending);
  window->setWindowTitle(ToQString(title));
  SetFixedGeometry(*window, bounds);
  FImpl->Windows.emplace(id, std::move(window));
  return id;
}

void TQtBackend::DestroyNativeWindow(TNativeWindowId id) {
  auto it = FImpl->Windows.find(id);
  if (it == FImpl->Windows.end()) return;
  it->second->hide();
  // Qt may still hold events for it inside the current dispatch.
  it->second.release()->deleteLater();
  FImpl->Windows.erase(it);
}

void TQtBackend::SetNativeWindowVisible(TNativeWindowId id, bool visible) {
  if (auto* w = FImpl->Find(id)) {
    w->setVisible(visible);
    if (visible) {
      w->raise();
      FImpl->Stacking->KeepBelow();
    }
  }
}

void TQtBackend::SetNativeWindowBounds(TNativeWindowId id, const TRect& bounds) {
  if (auto* w = FImpl->Find(id)) SetFixedGeometry(*w, bounds);
}

void TQtBackend::SetNativeWindowEntering(TNativeWindowId id, bool entering) {
  auto* w = FImpl->Find(id);
  if (!w) return;
  w->Entering = entering;
  // While a box is open the window stays the manager's; it leaves when the last box closes.
  if (FImpl->X11 && (!entering || FImpl->Boxes.empty())) w->SetBypassManager(entering);
}

void TQtBackend::SetNativeWindowShape(TNativeWindowId id, const TRegion* shape) {
  auto* w = FImpl->Find(id);
  if (!w) return;
  if (!shape) {
    w->clearMask();
    return;
  }
  std::vector<QRect> rects;
  rects.reserve(shape->RectCount());
  for (const TRect& r : shape->Rects()) rects.emplace_back(r.Left, r.Top, r.Width(), r.Height());
  QRegion region;
  region.setRects(rects.data(), int(rects.size()));
  // An empty mask would mean "no mask" to Qt; an empty shape shows nothing instead.
  if (region.isEmpty()) region = QRegion(-1, -1, 1, 1);
  w->setMask(region);
}

void TQtBackend::SetNativeWindowTitle(TNativeWindowId id, const std::string& title) {
  if (auto* w = FImpl->Find(id)) w->setWindowTitle(ToQString(title));
}

void TQtBackend::SetNativeWindowIcon(TNativeWindowId id, const TIcon& icon) {
  if (auto* w = FImpl->Find(id))
    w->setWindowIcon(icon.Empty() ? QIcon() : QIcon(QPixmap::fromImage(ToQImage(icon))));
}

void TQtBackend::PresentNativeWindow(TNativeWindowId id, const TBitmap& store, const TRect& dirty) {
  if (auto* w = FImpl->Find(id)) w->Present(store, dirty);
}

void TQtBackend::PumpEvents(std::chrono::milliseconds maxWait, std::vector<TInputEvent>& out) {
  TImpl& d = *FImpl;
  auto deliver = [] {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  };
  deliver();
  QCoreApplication::processEvents(QEventLoop::AllEvents);
  deliver();

  bool timedOut = maxWait.count() <= 0;
  QTimer timer;
  if (!timedOut && maxWait != kWaitForever) {
    timer.setTimerType(Qt::PreciseTimer);
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, [&timedOut] { timedOut = true; });
    timer.start(int(std::min<std::chrono::milliseconds::rep>(maxWait.count(), INT_MAX)));
  }
  while (!timedOut && d.Pending.empty() && !d.Woken.load()) {
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    deliver();
  }
  d.Woken = false;
  out.insert(out.end(), std::make_move_iterator(d.Pending.begin()),
             std::make_move_iterator(d.Pending.end()));
  d.Pending.clear();
}

void TQtBackend::Wake() {
  FImpl->Woken = true;
  if (FImpl->Dispatcher) FImpl->Dispatcher->wakeUp();
}

TSize TQtBackend::ScreenSize() const {
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) return {};
  const QRect g = screen->geometry();
  return {g.width(), g.height()};
}

TPoint TQtBackend::PointerPosition() const {
  const QScreen* screen = QGuiApplication::primaryScreen();
  const int ratio = screen ? pipsnip::detail::WholeDevicePixelRatio(screen->devicePixelRatio()) : 1;
  // QCursor rounds a device position to the nearer toolkit pixel; the toolkit pixel is the
  // one that holds it, as for the mouse events.
  if (auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>(); ratio > 1 && x11 && x11->connection()) {
    xcb_connection_t* c = x11->connection();
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    if (xcb_query_pointer_reply_t* p = xcb_query_pointer_reply(c, xcb_query_pointer(c, root), nullptr)) {
      const TPoint at{FloorDiv(p->root_x, ratio), FloorDiv(p->root_y, ratio)};
      std::free(p);
      return at;
    }
  }
  const QPoint p = QCursor::pos();
  return {p.x(), p.y()};
}

void TQtBackend::Beep() {
  // The sound the desktops' themes give an information box; the display's bell only where no
  // sound server plays it (on Wayland there is no bell at all).
  if (!FImpl->Sound->Play("dialog-information", "Message")) QApplication::beep();
}

bool TQtBackend::OpenAddress(const std::string& url) {
  // Qt hands the address to the desktop's handler as one argument of a process, never to a shell.
  const QUrl address(ToQString(url), QUrl::StrictMode);
  if (!address.isValid() || address.scheme().isEmpty()) return false;
  return QDesktopServices::openUrl(address);
}

TMessageBoxId TQtBackend::BeginMessageBox(const TMessageBoxRequest& request) {
  const TMessageBoxId id = FImpl->NextBoxId++;
  TImpl::TBox& box = FImpl->Boxes[id];
  QWidget* owner = FImpl->PrepareForBox();
  auto* widget = new QMessageBox(ToQIcon(request.Icon), ToQString(request.Caption), ToQString(request.Text));
  box.Widget = widget;
  widget->setTextFormat(Qt::PlainText);  // file names and messages are never markup
  QFont font = widget->font();
  font.setFamilies({QStringLiteral("IPAPGothic"), font.family()});
  widget->setFont(font);

  std::vector<QPushButton*> buttons;
  for (const auto& b : request.Buttons) {
    QPushButton* button = widget->addButton(ToQString(b.Text), QMessageBox::AcceptRole);
    box.Results[button] = b.Result;
    buttons.push_back(button);
  }
  if (buttons.empty()) {
    buttons.push_back(widget->addButton(QStringLiteral("OK"), QMessageBox::AcceptRole));
    box.Results[buttons.back()] = 1;
  }
  const int last = int(buttons.size()) - 1;
  widget->setDefaultButton(buttons[std::clamp(request.DefaultButton, 0, last)]);
  widget->setEscapeButton(buttons[std::min(EscapeButtonIndex(request), last)]);
  widget->setWindowModality(Qt::ApplicationModal);
  KeepCaptionRoom(*widget, ToQString(request.Caption));
  // In the manager's "above" layer, so that our windows, kept just below it, stay above other
  // programs' windows while the box is open.
  widget->setWindowFlag(Qt::WindowStaysOnTopHint);

  TImpl* d = FImpl.get();
  QObject::connect(widget, &QMessageBox::finished, widget, [d, id] {
    auto it = d->Boxes.find(id);
    if (it == d->Boxes.end() || !it->second.Widget) return;
    const auto found = it->second.Results.find(it->second.Widget->clickedButton());
    if (found != it->second.Results.end()) it->second.Result = found->second;
    // The toolkit's loop is waiting for this answer.
    d->Woken = true;
    if (d->Dispatcher) d->Dispatcher->wakeUp();
  });

  // The box belongs to the window: managers keep it above that window and never below.
  if (owner) {
    widget->winId();
    widget->windowHandle()->setTransientParent(owner->windowHandle());
  }
  widget->show();
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    QRect frame = widget->frameGeometry();
    frame.moveCenter(screen->geometry().center());
    widget->move(frame.topLeft());
  }
  widget->raise();
  widget->activateWindow();
  FImpl->Stacking->Follow(widget);
  return id;
}

std::optional<int> TQtBackend::MessageBoxResult(TMessageBoxId id) {
  auto it = FImpl->Boxes.find(id);
  return it == FImpl->Boxes.end() ? std::nullopt : it->second.Result;
}

void TQtBackend::EndMessageBox(TMessageBoxId id) {
  auto it = FImpl->Boxes.find(id);
  if (it == FImpl->Boxes.end()) return;
  if (QMessageBox* widget = it->second.Widget) {
    widget->hide();
    FImpl->Stacking->Forget(widget);
    widget->deleteLater();
  }
  FImpl->Boxes.erase(it);
  FImpl->AfterBoxes();
  // A box opened earlier and still open is the one to stay below now.
  for (auto open = FImpl->Boxes.rbegin(); open != FImpl->Boxes.rend(); ++open)
    if (open->second.Widget && open->second.Widget->isVisible()) {
      FImpl->Stacking->Follow(open->second.Widget);
      break;
    }
}

bool TQtBackend::NativeWindowPainted(TNativeWindowId id) const {
  auto* w = FImpl->Find(id);
  return w && w->Painted();
}

void TQtBackend::SyncDisplay() {
  auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
  if (!x11 || !x11->connection()) return;
  xcb_connection_t* connection = x11->connection();
  free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
}

TPopupMenuId TQtBackend::BeginPopupMenu(const TPopupMenuRequest& request) {
  const TPopupMenuId id = FImpl->NextMenuId++;
  TImpl::TMenu& entry = FImpl->Menus[id];
  auto* menu = new QMenu;
  entry.Widget = menu;
  QFont font = menu->font();
  font.setFamilies({QStringLiteral("IPAPGothic"), font.family()});
  menu->setFont(font);

  TImpl* d = FImpl.get();
  TQtBackend* self = this;
  auto answer = [d, self, id](int result) {
    auto it = d->Menus.find(id);
    if (it == d->Menus.end() || it->second.Result) return;
    it->second.Result = result;
    self->Wake();
  };
  for (std::size_t i = 0; i < request.Entries.size(); ++i) {
    const TPopupMenuEntry& e = request.Entries[i];
    if (e.Caption == "-") {
      menu->addSeparator();
      continue;
    }
    QAction* action = menu->addAction(ToQString(e.Caption));
    action->setEnabled(e.Enabled);
    action->setCheckable(e.Checked);
    action->setChecked(e.Checked);
    QObject::connect(action, &QAction::triggered, menu, [answer, i] { answer(static_cast<int>(i)); });
  }
  // A choice is reported after the menu starts to hide, so a dismissal is decided a turn later.
  QObject::connect(menu, &QMenu::aboutToHide, menu, [menu, answer] {
    QMetaObject::invokeMethod(menu, [answer] { answer(-1); }, Qt::QueuedConnection);
  });
  menu->popup(QPoint(request.ScreenPos.X, request.ScreenPos.Y));
  return id;
}

std::optional<int> TQtBackend::PopupMenuResult(TPopupMenuId id) {
  auto it = FImpl->Menus.find(id);
  return it == FImpl->Menus.end() ? std::nullopt : it->second.Result;
}

void TQtBackend::EndPopupMenu(TPopupMenuId id) {
  auto it = FImpl->Menus.find(id);
  if (it == FImpl->Menus.end()) return;
  if (QMenu* menu = it->second.Widget) {
    menu->hide();
    menu->deleteLater();
  }
  FImpl->Menus.erase(it);
}
