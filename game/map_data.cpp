/*
 * Turns level records into JSON and back, and sorts a record's type number into the kind of object
 * the loader builds. Writing goes through small helpers that shorten floats and keep the keys in
 * order. Reading goes through a Reader that lives for one record and appends to the caller's fault
 * list: a missing key leaves the field as it was without a word, while a bad value leaves it and
 * adds a fault. Only a bad "Type" makes a record unusable.
 */
#include "game/map_data.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>

namespace cf {

// The tests run upwards, so each needs just its upper bound: 99 is a domino, 100 an obstacle, 200
// a dia, 400 a ticket, 500 ignored. A negative type counts as a domino.
RecordKind KindOf(int type) {
  if (type <= 99) return RecordKind::Domino;
  if (type <= 199) return RecordKind::Obstacle;
  if (type <= 399) return RecordKind::Dia;
  if (type <= 499) return RecordKind::Ticket;
  return RecordKind::Ignored;
}

namespace {

using ojson = nlohmann::ordered_json;
using json = nlohmann::json;

// A float written with the fewest digits that read back as the same float ("0.1", not
// "0.10000000149011612").
double Shortest(float f) {
  // JSON has no way to write infinity or NaN; the library would put null there, which the Reader
  // refuses as a number.
  if (!std::isfinite(f)) return 0.0;
  char buf[32];
  // The float overload picks the shortest digits for a float; the double parsed back from them
  // then prints just as short. to_chars writes no terminator, so one is added below for strtod.
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, f);
  if (ec != std::errc()) return f;
  *end = '\0';
  return std::strtod(buf, nullptr);
}

// A braced list of pairs that each start with a string becomes a JSON object, and ordered_json
// keeps the parts in the order given here.
ojson Vec(const Vec3& v) {
  return ojson{{"x", Shortest(v.x)}, {"y", Shortest(v.y)}, {"z", Shortest(v.z)}};
}
ojson Rotation(const Quat& q) {
  return ojson{{"x", Shortest(q.x)}, {"y", Shortest(q.y)}, {"z", Shortest(q.z)}, {"w", Shortest(q.w)}};
}
ojson Colour(const Color& c) {
  return ojson{{"r", Shortest(c.r)}, {"g", Shortest(c.g)}, {"b", Shortest(c.b)}, {"a", Shortest(c.a)}};
}

// A JSON number as a float; nothing when it lies beyond the float range (it would become infinity,
// and a domino at infinity can never fall).
std::optional<float> AsFloat(const json& v) {
  const double d = v.get<double>();
  // Tested while still a double, because casting a value beyond the float range is undefined. 1e39
  // gives nothing; 1e38 passes.
  if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) return std::nullopt;
  return static_cast<float>(d);
}

// A value for a log line, by its kind and size, never by printing all of it: a value of the wrong
// type may be anything, an array nested as deep as the file allows or a text of megabytes.
std::string Describe(const json& v) {
  auto count = [](size_t n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
  };
  switch (v.type()) {
    case json::value_t::null:
      return "null";
    case json::value_t::boolean:
      return v.get<bool>() ? "true" : "false";
    case json::value_t::number_integer:
    case json::value_t::number_unsigned:
    case json::value_t::number_float:
      return v.dump();
    case json::value_t::string: {
      constexpr size_t kShown = 24;
      const std::string& text = v.get_ref<const std::string&>();
      // dump adds the quotes and escapes line breaks, so the text stays on one log line. The
      // replace handler matters for broken UTF-8, on which the default handler throws.
      if (text.size() <= kShown) return json(text).dump(-1, ' ', false, json::error_handler_t::replace);
      return "a text of " + count(text.size(), "byte", "bytes");
    }
    case json::value_t::array:
      return "an array of " + count(v.size(), "entry", "entries");
    case json::value_t::object:
      return "an object of " + count(v.size(), "key", "keys");
    default:
      return "a value of another kind";
  }
}

// Reads one key of a record; a value of the wrong type leaves the field alone and says so.
class Reader {
 public:
  Reader(const json& in, std::vector<std::string>& faults) : in_(in), faults_(faults) {}

  // Null means the key is absent. A key that holds a JSON null is found, and so is faulted as a
  // value of the wrong type.
  const json* Find(const char* key) const {
    auto it = in_.find(key);
    return it == in_.end() ? nullptr : &*it;
  }

  // False means the key is there but holds no usable int; an absent key gives true and leaves out
  // alone. 3 and 3.0 are both taken, while 3.5 and 3000000000 are faulted.
  bool Int(const char* key, int& out) {
    const json* v = Find(key);
    if (!v) return true;
    // Unsigned has to be tested first, since is_number_integer is also true for unsigned values.
    // The parser stores non-negative whole numbers as unsigned, so the next branch handles the
    // negative ones.
    if (v->is_number_unsigned()) {
      // Read as unsigned: a number beyond the signed range would wrap to a negative one.
      auto wide = v->get<unsigned long long>();
      if (wide <= INT32_MAX) {
        out = static_cast<int>(wide);
        return true;
      }
    } else if (v->is_number_integer()) {
      auto wide = v->get<long long>();
      if (wide >= INT32_MIN && wide <= INT32_MAX) {
        out = static_cast<int>(wide);
        return true;
      }
    } else if (v->is_number_float()) {
      double d = v->get<double>();
      // The range test guards the cast: 1e300 is a whole number too, but casting it to int would
      // be undefined. NaN already fails the comparison with itself.
      if (std::floor(d) == d && d >= INT32_MIN && d <= INT32_MAX) {
        out = static_cast<int>(d);
        return true;
      }
    }
    Fault(key, "a whole number", *v);
    return false;
  }
  void Float(const char* key, float& out) {
    const json* v = Find(key);
    if (!v) return;
    if (!v->is_number())
      Fault(key, "a number", *v);
    else if (std::optional<float> f = AsFloat(*v))
      out = *f;
    else
      Fault(key, "a number within the float range", *v);
  }
  void Bool(const char* key, bool& out) {
    const json* v = Find(key);
    if (!v) return;
    if (v->is_boolean())
      out = v->get<bool>();
    else
      Fault(key, "true or false", *v);
  }
  void String(const char* key, std::string& out) {
    const json* v = Find(key);
    if (!v) return;
    if (v->is_string())
      out = v->get<std::string>();
    else
      Fault(key, "a string", *v);
  }
  // An object of float parts; all parts must be numbers (a missing part is zero).
  template <size_t N>
  bool Parts(const char* key, const char* const (&names)[N], float (&out)[N], const char* what) {
    const json* v = Find(key);
    if (!v) return false;
    if (!v->is_object()) {
      Fault(key, what, *v);
      return false;
    }
    // Parts are gathered here first, so a bad one leaves out untouched instead of half filled.
    // {"x": 1, "z": 2} read as a vector gives 1, 0, 2. The first bad part ends the reading, so one
    // key adds at most one fault.
    float parts[N] = {};
    for (size_t i = 0; i < N; ++i) {
      auto it = v->find(names[i]);
      if (it == v->end()) continue;
      std::optional<float> f = it->is_number() ? AsFloat(*it) : std::nullopt;
      if (!f) {
        faults_.push_back(std::string("\"") + key + "\" should be " + what + ", but its \"" + names[i] +
                          "\" is " + Describe(*it) +
                          (it->is_number() ? ", beyond the float range" : ", not a number"));
        return false;
      }
      parts[i] = *f;
    }
    for (size_t i = 0; i < N; ++i) out[i] = parts[i];
    return true;
  }
  void Vector(const char* key, Vec3& out) {
    static constexpr const char* names[] = {"x", "y", "z"};
    // Left unset on purpose: Parts fills it whole whenever it returns true, and it is not read
    // otherwise.
    float p[3];
    if (Parts(key, names, p, "a 3D vector {x, y, z}")) out = Vec3(p[0], p[1], p[2]);
  }
  void Rotation(const char* key, Quat& out) {
    static constexpr const char* names[] = {"x", "y", "z", "w"};
    float p[4];
    if (Parts(key, names, p, "a rotation {x, y, z, w}")) out = QuatXYZW(p[0], p[1], p[2], p[3]);
  }
  void Colour(const char* key, Color& out) {
    static constexpr const char* names[] = {"r", "g", "b", "a"};
    float p[4];
    if (Parts(key, names, p, "a colour {r, g, b, a}")) out = Color{p[0], p[1], p[2], p[3]};
  }

 private:
  // Gives lines such as "speed" should be a number, not "fast"; JsonHelper then puts the record's
  // index in front.
  void Fault(const char* key, const char* wanted, const json& got) {
    faults_.push_back(std::string("\"") + key + "\" should be " + wanted + ", not " + Describe(got));
  }

  const json& in_;
  std::vector<std::string>& faults_;
};

}  // namespace

// The keys must match those in ReadRecord letter for letter, because a key the reader does not
// find is passed over without a fault. A new field needs a line in both functions.
void WriteRecord(ojson& out, const MapData& r) {
  out["Type"] = r.Type;
  out["name"] = r.name;
  out["Pos"] = Vec(r.Pos);
  out["Rot"] = Rotation(r.Rot);
  out["Scale"] = Vec(r.Scale);
  out["CenterColorChangeEnable"] = r.CenterColorChangeEnable;
  out["Color"] = Colour(r.Color);
  out["ChangeColor"] = Colour(r.ChangeColor);
  out["Time"] = Shortest(r.Time);
  out["FrameColorChangeEnable"] = r.FrameColorChangeEnable;
  out["FColor"] = Colour(r.FColor);
  out["FChangeColor"] = Colour(r.FChangeColor);
  out["FTime"] = Shortest(r.FTime);
  out["FGlowStartTexColor"] = Colour(r.FGlowStartTexColor);
  out["FGlowEndTexColor"] = Colour(r.FGlowEndTexColor);
  out["GlowStartTexColor"] = Colour(r.GlowStartTexColor);
  out["GlowEndTexColor"] = Colour(r.GlowEndTexColor);
  out["StartGlowPower"] = Shortest(r.StartGlowPower);
  out["StartGlowStrength"] = Shortest(r.StartGlowStrength);
  out["EndGlowPower"] = Shortest(r.EndGlowPower);
  out["EndGlowStrength"] = Shortest(r.EndGlowStrength);
  out["ObjectOnOffEnable"] = r.ObjectOnOffEnable;
  out["FrameOffEnding"] = r.FrameOffEnding;
  out["ObjectChangeEnable"] = r.ObjectChangeEnable;
  out["moveType"] = r.moveType;
  out["moveType2"] = r.moveType2;
  out["target"] = Vec(r.target);
  out["speed"] = Shortest(r.speed);
  out["stopTime"] = Shortest(r.stopTime);
  out["RotateAngle"] = Vec(r.RotateAngle);
}

bool ReadRecord(const json& in, MapData& r, std::vector<std::string>& faults) {
  Reader read(in, faults);
  const size_t faultsBefore = faults.size();
  bool placeable = read.Int("Type", r.Type);
  // Taken right after "Type" is read, while its fault is still the last entry; the reads below may
  // add more. SIZE_MAX stands for no fault.
  const size_t typeFault = faults.size() > faultsBefore ? faults.size() - 1 : SIZE_MAX;
  read.String("name", r.name);
  read.Vector("Pos", r.Pos);
  read.Rotation("Rot", r.Rot);
  read.Vector("Scale", r.Scale);
  read.Bool("CenterColorChangeEnable", r.CenterColorChangeEnable);
  read.Colour("Color", r.Color);
  read.Colour("ChangeColor", r.ChangeColor);
  read.Float("Time", r.Time);
  read.Bool("FrameColorChangeEnable", r.FrameColorChangeEnable);
  read.Colour("FColor", r.FColor);
  read.Colour("FChangeColor", r.FChangeColor);
  read.Float("FTime", r.FTime);
  read.Colour("FGlowStartTexColor", r.FGlowStartTexColor);
  read.Colour("FGlowEndTexColor", r.FGlowEndTexColor);
  read.Colour("GlowStartTexColor", r.GlowStartTexColor);
  read.Colour("GlowEndTexColor", r.GlowEndTexColor);
  read.Float("StartGlowPower", r.StartGlowPower);
  read.Float("StartGlowStrength", r.StartGlowStrength);
  read.Float("EndGlowPower", r.EndGlowPower);
  read.Float("EndGlowStrength", r.EndGlowStrength);
  read.Bool("ObjectOnOffEnable", r.ObjectOnOffEnable);
  read.Bool("FrameOffEnding", r.FrameOffEnding);
  read.Bool("ObjectChangeEnable", r.ObjectChangeEnable);
  read.Bool("moveType", r.moveType);
  read.Bool("moveType2", r.moveType2);
  read.Vector("target", r.target);
  read.Float("speed", r.speed);
  read.Float("stopTime", r.stopTime);
  read.Vector("RotateAngle", r.RotateAngle);
  // The other fields are read even when the type is bad, so the log lists all of the record's
  // faults at once. The note goes on the "Type" line, as that fault alone causes the skip; a bad
  // "Pos" is reported and the record is still used.
  if (!placeable && typeFault != SIZE_MAX) faults[typeFault] += "; the record is skipped";
  return placeable;
}

}  // namespace cf
