#pragma once
// The device's local clock, injected so tests can set the day and the hour.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace cf {

// A local date and time, to the second.
struct DateTime {
  int year = 1, month = 1, day = 1, hour = 0, minute = 0, second = 0;

  // Whole days since 0001-01-01 and seconds since then; both ignore time zones (local time).
  int64_t DayNumber() const;
  int64_t TotalSeconds() const;
  static DateTime FromTotalSeconds(int64_t seconds);
  DateTime AddSeconds(int64_t seconds) const { return FromTotalSeconds(TotalSeconds() + seconds); }
  DateTime AddDays(int days) const { return AddSeconds(int64_t(days) * 86400); }
  DateTime Date() const { return {year, month, day, 0, 0, 0}; }

  auto operator<=>(const DateTime& other) const { return TotalSeconds() <=> other.TotalSeconds(); }
  bool operator==(const DateTime& other) const { return TotalSeconds() == other.TotalSeconds(); }
};

// "yyyy/MM/dd hh:mm:ss" on the 12-hour clock without an AM/PM marker: 00:30 and 12:30 both
// read "12:30:00". This is the stamp of the save record, the gain log and the claim dates.
std::string FormatStamp(const DateTime& t);

// Reads a date back from the stamp form, a "yyyy/MM/dd" or "yyyy-MM-dd" date, or either with a
// "HH:mm:ss" time, optionally followed by "AM" or "PM". Without a marker the hour is read as
// written (the stamp form has lost the half of the day; its date part is exact).
std::optional<DateTime> ParseDateTime(const std::string& text);

class Clock {
 public:
  virtual ~Clock() = default;
  virtual DateTime Now() const = 0;
};

// The machine's local time.
class SystemClock : public Clock {
 public:
  DateTime Now() const override;
};

// A clock that reads what a test set.
class FixedClock : public Clock {
 public:
  explicit FixedClock(DateTime now) : now_(now) {}
  DateTime Now() const override { return now_; }
  void Set(DateTime now) { now_ = now; }
  void Advance(int64_t seconds) { now_ = now_.AddSeconds(seconds); }

 private:
  DateTime now_;
};

}  // namespace cf
