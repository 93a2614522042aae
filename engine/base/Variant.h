#pragma once
// A generic value: null, bool, int, double, string, array or map.
// Readers are lenient: a number answers as text and text as a number where it
// parses, so callers reading loosely typed data (property lists, events) need
// not branch on the stored type. Containers answer empty when absent.
#include <cstdint>
#include <map>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

namespace engine {

class Variant {
 public:
  enum class Type { Null, Bool, Int, Double, String, Array, Map };
  using Array = std::vector<Variant>;
  using Map = std::map<std::string, Variant>;

  Variant() = default;
  Variant(bool b) : value_(b) {}
  template <typename T, typename = std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>>
  Variant(T i) : value_(static_cast<int64_t>(i)) {}
  Variant(double d) : value_(d) {}
  Variant(const char* s) : value_(std::string(s ? s : "")) {}
  Variant(std::string s) : value_(std::move(s)) {}
  Variant(Array a) : value_(std::move(a)) {}
  Variant(Map m) : value_(std::move(m)) {}

  Type type() const { return static_cast<Type>(value_.index()); }
  bool isNull() const { return type() == Type::Null; }
  bool isNumber() const { return type() == Type::Int || type() == Type::Double; }

  bool asBool(bool fallback = false) const;
  int asInt(int fallback = 0) const;  // the low 32 bits of asInt64
  // A double outside the int64 range, and NaN, answers the fallback.
  int64_t asInt64(int64_t fallback = 0) const;
  double asDouble(double fallback = 0.0) const;
  std::string asString(const std::string& fallback = "") const;
  // Empty containers when the value is of another type.
  const Array& asArray() const;
  const Map& asMap() const;

  // Mutable access; a value of another type becomes an empty container first.
  Array& array();
  Map& map();

  // Lookups answer a null value when the key or index is missing.
  const Variant& operator[](const std::string& key) const;
  const Variant& operator[](size_t index) const;
  bool has(const std::string& key) const;
  size_t size() const;  // elements of an array or map, else 0

  bool operator==(const Variant& other) const { return value_ == other.value_; }
  bool operator!=(const Variant& other) const { return !(*this == other); }

 private:
  std::variant<std::monostate, bool, int64_t, double, std::string, Array, Map> value_;
};

}  // namespace engine
