#pragma once
// The native controls of a window: STATIC for a label, EDIT for an edit
// box, BUTTON for a push button, each a child of its window's client area.
#include <windows.h>

#include <memory>
#include <string>

#include "vcl/driver/platform.h"
#include "vcl/win32/fonts.h"
#include "vcl/win32/upcall.h"

namespace vcl::win32 {

class NativeControl;

// What a window knows of its controls' z-order without asking the Wine
// server or the system: a child window made later comes below those made
// before it (the tab order the dialog manager takes from the order a
// dialog's controls are made in rests on this).
struct MadeOrder {
  const NativeControl* last = nullptr;  // the control made last, while nothing moved since
  unsigned changes = 0;                 // z-order moves and controls gone
};

// What a control needs of the window it stands on.
class ControlHost {
 public:
  virtual HWND Handle() const = 0;
  virtual UINT Dpi() const = 0;
  // How far the client area is scrolled, in screen pixels.
  virtual POINT ScrollOffset() const = 0;
  // A key for the core first; true when the core consumed it.
  virtual bool KeyToCore(const driver::KeyPress& key) = 0;
  // Where the keys that reach the window go while a modal window is open
  // over it (the modal window's focus); null while none is.
  virtual HWND KeyTarget() const = 0;
  // The control of this window with the id `id` (driver::ControlPeer::Id), or null.
  virtual NativeControl* ControlWithId(int id) const = 0;
  // The core gives `control` the focus: the window brings it there now,
  // or when it is next activated.
  virtual void FocusGiven(NativeControl& control, driver::FocusReason reason) = 0;
  // A control got the focus: the window shows it.
  virtual void ControlFocused(NativeControl& control) = 0;
  // A button became or stopped being the window's default one.
  virtual void DefaultChanged() = 0;
  // A control is being destroyed.
  virtual void ControlGone(NativeControl* control) = 0;
  // The record of the order the window's controls were made in.
  virtual MadeOrder& Order() = 0;

 protected:
  ~ControlHost() = default;
};

class NativeControl final : public driver::ControlPeer {
 public:
  NativeControl(driver::ControlKind kind, driver::ControlEvents& events, ControlHost& host);
  ~NativeControl() override;

  void SetBounds(const driver::Rect& bounds) override;
  void SetText(const std::string& text) override;
  std::string Text() const override;
  void SetFont(const TFont& font) override;
  void SetColor(TColor color) override;
  void GiveFocus(driver::FocusReason reason) override;
  bool Focused() const override;
  void SelectAll() override;
  void SetAccessibleName(const std::string& name) override;
  int Id() const override { return id_; }
  void SetLabelledBy(int labelId) override;
  void SetDefault(bool isDefault) override;
  void SetMaxLength(int maxLength) override;
  void SetWordWrap(bool wrap) override;

  // The native window, made now if the core has not given the text yet.
  HWND Window() const;
  bool IsButton() const { return kind_ == driver::ControlKind::Button; }
  bool IsDefault() const { return isDefault_; }
  // The control of a child window handle, or null.
  static NativeControl* FromHandle(HWND hwnd);

  // From the window: a button's BN_CLICKED.
  void Clicked();
  // From the window: WM_CTLCOLOR*; the brush to paint the background with.
  HBRUSH Colors(HDC dc) const;
  // The window moved to a screen of another density, or scrolled.
  void Rescale();
  void Place();
  // A button drawn as the default one (the thick frame) or not: the
  // window's default button, or a focused button in a window that has one.
  void LookDefault(bool look);

 private:
  static LRESULT CALLBACK ControlProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT OnKeyDown(UINT message, WPARAM wParam, LPARAM lParam, const LifeWatch& watch);
  // Gives the window back to its class's procedure and forgets it.
  void Detach();
  // Makes the native window, once, with the state given so far.
  void MakeWindow();
  void UpdateAccessibleName();
  // The label of this window that names this control, or null.
  NativeControl* Label() const;

  driver::ControlKind kind_;
  const int id_;
  driver::ControlEvents* events_;
  ControlHost& host_;
  HWND hwnd_ = nullptr;
  WNDPROC originalProc_ = nullptr;
  bool made_ = false;
  bool placed_ = false;
  std::string pendingText_;  // the text to make the window with
  driver::Rect bounds_;
  TFont font_;
  HFONT gdiFont_ = nullptr;  // shared, see SharedFont
  TColor color_;
  std::string accessibleName_;
  std::string announcedName_;  // the name last given for clients
  int labelId_ = 0;  // the label's Id(), 0 for none
  // The control made just before this one, and the host's count of
  // changes then: while the count stands, this one is right below it.
  const NativeControl* madeAfter_ = nullptr;
  unsigned madeAtChange_ = 0;
  bool isDefault_ = false;
  bool looksDefault_ = false;
  int maxLength_ = 0;
  bool wordWrap_ = false;
  // The character of the key just consumed (or of one an edit box would
  // only beep at) is not passed on.
  bool swallowCharacter_ = false;
  LifeWatch* watch_ = nullptr;
};

}  // namespace vcl::win32
