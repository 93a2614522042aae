/*
 * Converts a stored value to the type a caller asks for. Each reader switches on the stored type
 * and answers the fallback when nothing fits, while lookups go through asArray and asMap and so
 * treat other types as empty. The mutable accessors are the only functions here that change the
 * value.
 */
#include "engine/base/Variant.h"

#include <charconv>
#include <cstdlib>

namespace engine {

namespace {

// Lookups return references, so the answers for missing things must be objects that outlive the
// call.
const Variant kNull;
const Variant::Array kNoArray;
const Variant::Map kNoMap;

// Accepts a leading number and ignores the rest: "12abc" gives 12, "abc" fails and leaves out
// untouched. strtoll clamps values that are too large to the limits of the type.
bool parseInt(const std::string& s, int64_t& out) {
  if (s.empty()) return false;
  char* end = nullptr;
  const long long v = std::strtoll(s.c_str(), &end, 10);
  if (end == s.c_str()) return false;
  out = v;
  return true;
}

// Like parseInt, takes the longest numeric prefix, but exponents count: "1e3" gives 1000 here and
// 1 there.
bool parseDouble(const std::string& s, double& out) {
  if (s.empty()) return false;
  char* end = nullptr;
  const double v = std::strtod(s.c_str(), &end);
  if (end == s.c_str()) return false;
  out = v;
  return true;
}

}  // namespace

bool Variant::asBool(bool fallback) const {
  switch (type()) {
    case Type::Bool: return std::get<bool>(value_);
    case Type::Int: return std::get<int64_t>(value_) != 0;
    case Type::Double: return std::get<double>(value_) != 0.0;
    case Type::String: {
      const auto& s = std::get<std::string>(value_);
      // Only these exact spellings count; "TRUE" or "2" answers the fallback.
      if (s == "true" || s == "1") return true;
      if (s == "false" || s == "0") return false;
      return fallback;
    }
    default: return fallback;
  }
}

// 4294967297, which is 2^32 + 1, comes out as 1.
int Variant::asInt(int fallback) const { return static_cast<int>(asInt64(fallback)); }

int64_t Variant::asInt64(int64_t fallback) const {
  switch (type()) {
    case Type::Bool: return std::get<bool>(value_) ? 1 : 0;
    case Type::Int: return std::get<int64_t>(value_);
    case Type::Double: {
      // 2^63: NaN and every double outside the range fail one of the comparisons.
      const double d = std::get<double>(value_), limit = 9223372036854775808.0;
      // The upper bound is exclusive because 2^63 itself does not fit. The cast truncates towards
      // zero, so -2.7 gives -2.
      return d >= -limit && d < limit ? static_cast<int64_t>(d) : fallback;
    }
    case Type::String: {
      int64_t v = 0;
      return parseInt(std::get<std::string>(value_), v) ? v : fallback;
    }
    default: return fallback;
  }
}

double Variant::asDouble(double fallback) const {
  switch (type()) {
    case Type::Bool: return std::get<bool>(value_) ? 1.0 : 0.0;
    case Type::Int: return static_cast<double>(std::get<int64_t>(value_));
    case Type::Double: return std::get<double>(value_);
    case Type::String: {
      double v = 0;
      return parseDouble(std::get<std::string>(value_), v) ? v : fallback;
    }
    default: return fallback;
  }
}

std::string Variant::asString(const std::string& fallback) const {
  switch (type()) {
    case Type::Bool: return std::get<bool>(value_) ? "true" : "false";
    case Type::Int: return std::to_string(std::get<int64_t>(value_));
    case Type::Double: {
      char buf[32];
      // Writes the shortest text that reads back as the same double, such as "0.1", or "5" for
      // 5.0. That fits in 32 bytes, and no terminator is written, so the end comes from res.ptr.
      auto res = std::to_chars(buf, buf + sizeof buf, std::get<double>(value_));
      return std::string(buf, res.ptr);
    }
    case Type::String: return std::get<std::string>(value_);
    default: return fallback;
  }
}

const Variant::Array& Variant::asArray() const {
  return type() == Type::Array ? std::get<Array>(value_) : kNoArray;
}

const Variant::Map& Variant::asMap() const {
  return type() == Type::Map ? std::get<Map>(value_) : kNoMap;
}

Variant::Array& Variant::array() {
  // Discards the old value, so references into it must not be used afterwards.
  if (type() != Type::Array) value_ = Array{};
  return std::get<Array>(value_);
}

Variant::Map& Variant::map() {
  if (type() != Type::Map) value_ = Map{};
  return std::get<Map>(value_);
}

const Variant& Variant::operator[](const std::string& key) const {
  const auto& m = asMap();
  auto it = m.find(key);
  // Answering null rather than failing lets lookups be chained: with "a" missing, v["a"]["b"] is
  // null as well. Unlike std::map's operator[], nothing is inserted.
  return it == m.end() ? kNull : it->second;
}

const Variant& Variant::operator[](size_t index) const {
  const auto& a = asArray();
  return index < a.size() ? a[index] : kNull;
}

// True also for a key that holds null, which operator[] cannot tell from a missing one.
bool Variant::has(const std::string& key) const { return asMap().count(key) != 0; }

size_t Variant::size() const {
  if (type() == Type::Array) return std::get<Array>(value_).size();
  if (type() == Type::Map) return std::get<Map>(value_).size();
  return 0;
}

}  // namespace engine
