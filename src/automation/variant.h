// The value type of the automation interface.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <variant>

namespace automation {

class Dispatch;
using Object = std::shared_ptr<Dispatch>;

// Order matches the alternatives of Variant::Storage.
enum class VarType : uint8_t { Empty, Null, Boolean, Byte, Integer, Long, Double, Date, String, Object, Missing };

struct NullValue {
    bool operator==(const NullValue&) const = default;
};
struct MissingValue {
    bool operator==(const MissingValue&) const = default;
};
// The automation date: days since 30 December 1899, the time as the fraction of a day.
struct Date {
    double serial = 0;
    bool operator==(const Date&) const = default;
};

class Variant {
public:
    using Storage = std::variant<std::monostate, NullValue, bool, uint8_t, int16_t, int32_t, double, Date,
                                 std::u16string, Object, MissingValue>;

    Variant() = default;
    Variant(NullValue v) : v_(v) {}
    Variant(MissingValue v) : v_(v) {}
    Variant(bool b) : v_(b) {}
    Variant(uint8_t b) : v_(b) {}
    Variant(int16_t i) : v_(i) {}
    Variant(int32_t l) : v_(l) {}
    Variant(double d) : v_(d) {}
    Variant(Date d) : v_(d) {}
    Variant(std::u16string s) : v_(std::move(s)) {}
    Variant(std::u16string_view s) : v_(std::u16string(s)) {}
    Variant(const char16_t* s) : v_(std::u16string(s)) {}
    Variant(Object o) : v_(std::move(o)) {}
    template <class T>
    requires std::is_base_of_v<Dispatch, T> Variant(std::shared_ptr<T> o) : v_(Object(std::move(o))) {}

    static Variant null() { return Variant(NullValue{}); }
    static Variant missing() { return Variant(MissingValue{}); }

    VarType type() const noexcept { return static_cast<VarType>(v_.index()); }
    bool is_empty() const noexcept { return type() == VarType::Empty; }
    bool is_null() const noexcept { return type() == VarType::Null; }
    bool is_missing() const noexcept { return type() == VarType::Missing; }
    // Empty, Null or Missing: no value at all.
    bool is_absent() const noexcept { return is_empty() || is_null() || is_missing(); }
    bool is_string() const noexcept { return type() == VarType::String; }
    bool is_object() const noexcept { return type() == VarType::Object; }
    // Boolean, Byte, Integer, Long, Double or Date.
    bool is_numeric_type() const noexcept;

    // Direct access; the caller has checked type().
    bool as_bool() const { return std::get<bool>(v_); }
    uint8_t as_byte() const { return std::get<uint8_t>(v_); }
    int16_t as_integer() const { return std::get<int16_t>(v_); }
    int32_t as_long() const { return std::get<int32_t>(v_); }
    double as_double() const { return std::get<double>(v_); }
    Date as_date() const { return std::get<Date>(v_); }
    const std::u16string& as_string() const { return std::get<std::u16string>(v_); }
    std::u16string& as_string() { return std::get<std::u16string>(v_); }
    const Object& as_object() const { return std::get<Object>(v_); }

    const Storage& storage() const noexcept { return v_; }
    Storage& storage() noexcept { return v_; }
    // Same type and same value (objects by identity); not the platform's loose "=" comparison.
    bool operator==(const Variant& other) const { return v_ == other.v_; }

private:
    Storage v_;
};

}  // namespace automation
