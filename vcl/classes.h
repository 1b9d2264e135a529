#pragma once
// The root of the class tree and ownership: a component owns the components
// created with it as their owner and destroys them with itself, the last
// created first. This is how the application owns its windows and a window
// its controls.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace vcl {

class TObject {
 public:
  virtual ~TObject() = default;
  // The class name as the stored layout spells it ("TLabel").
  virtual std::string_view ClassName() const { return "TObject"; }
};

// The handler type of OnClick and the other plain events.
using TNotifyEvent = std::function<void(TObject* Sender)>;

enum class TOperation { Insert, Remove };

class TComponent : public TObject {
 public:
  static constexpr std::string_view kClassName = "TComponent";
  // Owner may be null; otherwise this component is added to its list and
  // destroyed by it.
  explicit TComponent(TComponent* Owner);
  ~TComponent() override;
  TComponent(const TComponent&) = delete;
  TComponent& operator=(const TComponent&) = delete;

  std::string_view ClassName() const override { return kClassName; }

  const std::string& Name() const { return name_; }
  void SetName(const std::string& name);

  TComponent* Owner() const { return owner_; }
  int ComponentCount() const { return static_cast<int>(components_.size()); }
  TComponent* Components(int index) const { return components_.at(static_cast<std::size_t>(index)); }
  // The owned component of that name (case-sensitive), or null.
  TComponent* FindComponent(std::string_view name) const;

  // Destroys every owned component, the last created first.
  void DestroyComponents();

 protected:
  // Told about every component that joins or leaves this component's owner
  // (or this component's own list), so that references to a destroyed
  // component can be dropped. The default passes it on to the owned ones.
  virtual void Notification(TComponent* component, TOperation operation);

 private:
  void InsertComponent(TComponent* component);
  void RemoveComponent(TComponent* component);

  TComponent* owner_ = nullptr;
  std::string name_;
  std::vector<TComponent*> components_;
};

}  // namespace vcl
