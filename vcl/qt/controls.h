#pragma once
// The native controls behind TLabel, TEdit and TButton.
#include <QPointer>
#include <QWidget>
#include <memory>

#include "vcl/driver/platform.h"

namespace vcl::qt {

// What every control peer has in common: one widget on the window's
// content area, placed and focused in design pixels.
class ControlPeerBase : public driver::ControlPeer {
 public:
  explicit ControlPeerBase(QWidget* widget);
  ~ControlPeerBase() override;

  void SetBounds(const driver::Rect& bounds) override;
  void GiveFocus(driver::FocusReason reason) override;
  bool Focused() const override;
  void SetAccessibleName(const std::string& name) override;
  int Id() const override { return id_; }
  void SetLabelledBy(int labelId) override;
  void SelectAll() override {}
  // What only one kind of control shows; the others have no such thing.
  void SetDefault(bool) override {}
  void SetMaxLength(int) override {}
  void SetWordWrap(bool) override {}

  QWidget* Widget() const { return widget_; }

 protected:
  QPointer<QWidget> widget_;

 private:
  const int id_;
};

// Makes the widget for `kind` as a child of `parent`; it reports clicks and
// focus to `events` for as long as the peer lives.
std::unique_ptr<ControlPeerBase> CreateControlPeer(driver::ControlKind kind,
                                                   driver::ControlEvents& events, QWidget* parent);

}  // namespace vcl::qt
