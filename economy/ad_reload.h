#pragma once
// When to load an ad again after its load failed: after 2 s, then 4, 8, … up to 60 s while the
// failures go on in a row, as ad networks ask of their apps; a load that succeeds starts over.
namespace cf {

class AdReload {
 public:
  static constexpr double kFirstWait = 2.0;
  static constexpr double kLongestWait = 60.0;

  // A load failed at `now`: the next one is due after the wait for this many failures in a row.
  void Failed(double now) {
    dueAt_ = now + wait_;
    wait_ = wait_ * 2 < kLongestWait ? wait_ * 2 : kLongestWait;
    pending_ = true;
  }
  // A load succeeded: the next failure waits the shortest time again.
  void Loaded() {
    wait_ = kFirstWait;
    pending_ = false;
  }
  // True once, in the first frame at or after the due time of a pending reload.
  bool Due(double now) {
    if (!pending_ || now < dueAt_) return false;
    pending_ = false;
    return true;
  }
  bool pending() const { return pending_; }
  double dueAt() const { return dueAt_; }

 private:
  double wait_ = kFirstWait;
  double dueAt_ = 0;
  bool pending_ = false;
};

}  // namespace cf
