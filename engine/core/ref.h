#pragma once
// A reference that knows when its target is gone.
//
// Objects and components are destroyed at the end of a frame while game code may still hold
// references to them (the ball of the last play, a domino list). A Ref reads as empty once its
// target has been destroyed, the way a destroyed engine object compares equal to null.
#include <memory>

namespace cf {

// Base of everything a Ref can point at: carries the token whose expiry marks destruction.
class Tracked {
 public:
  Tracked() : token_(std::make_shared<char>(0)) {}
  Tracked(const Tracked&) = delete;
  Tracked& operator=(const Tracked&) = delete;
  virtual ~Tracked() = default;

  std::weak_ptr<char> LifetimeToken() const { return token_; }

 protected:
  // Every Ref to this reads as empty from now on, as if it had been destroyed (the engine frees a
  // destroyed object a little later, with the others of the same pass).
  void ExpireRefs() { token_.reset(); }

 private:
  std::shared_ptr<char> token_;
};

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) { Reset(target); }
  template <class U>
  Ref(const Ref<U>& other) {
    Reset(other.Get());
  }

  void Reset(T* target = nullptr) {
    ptr_ = target;
    token_ = target ? static_cast<const Tracked*>(target)->LifetimeToken() : std::weak_ptr<char>();
  }

  T* Get() const { return token_.expired() ? nullptr : ptr_; }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool operator==(const Ref& other) const { return Get() == other.Get(); }
  bool operator==(const T* other) const { return Get() == other; }

 private:
  T* ptr_ = nullptr;
  std::weak_ptr<char> token_;
};

}  // namespace cf
