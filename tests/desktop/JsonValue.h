// A small JSON reader for the tests: parses the state dump into values
// that the tests can walk, and refuses what is not valid JSON.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace desktop::testing {

class JsonValue {
public:
    using Array = std::vector<JsonValue>;
    using Object = std::map<std::string, JsonValue>;

    JsonValue() = default;
    static std::optional<JsonValue> parse(std::string_view text, std::string* error = nullptr);

    bool isNull() const { return std::holds_alternative<std::monostate>(m_value); }
    bool isBool() const { return std::holds_alternative<bool>(m_value); }
    bool isNumber() const { return std::holds_alternative<double>(m_value); }
    bool isString() const { return std::holds_alternative<std::string>(m_value); }
    bool isArray() const { return std::holds_alternative<std::shared_ptr<Array>>(m_value); }
    bool isObject() const { return std::holds_alternative<std::shared_ptr<Object>>(m_value); }

    bool asBool() const { return std::get<bool>(m_value); }
    double asNumber() const { return std::get<double>(m_value); }
    int64_t asInt() const { return static_cast<int64_t>(std::get<double>(m_value)); }
    const std::string& asString() const { return std::get<std::string>(m_value); }
    const Array& asArray() const { return *std::get<std::shared_ptr<Array>>(m_value); }
    const Object& asObject() const { return *std::get<std::shared_ptr<Object>>(m_value); }

    bool has(const std::string& key) const { return isObject() && asObject().count(key) > 0; }
    // The member `key` of an object, or a null value when there is none.
    const JsonValue& operator[](const std::string& key) const;
    const JsonValue& operator[](size_t index) const { return asArray().at(index); }
    size_t size() const { return isArray() ? asArray().size() : isObject() ? asObject().size() : 0; }

private:
    friend class JsonReader;
    std::variant<std::monostate, bool, double, std::string, std::shared_ptr<Array>, std::shared_ptr<Object>> m_value;
};

}
