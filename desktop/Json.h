// A small streaming JSON writer for the state dump: it places the commas
// itself and escapes strings so that any UTF-8 text, even broken, comes
// out as valid JSON.
#pragma once

#include "platform/kernel/Types.h"

#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace desktop {

// `text` as a quoted JSON string. Control characters are escaped; a byte
// that does not belong to a valid UTF-8 sequence becomes U+FFFD.
std::string jsonQuoted(std::string_view text);

class JsonWriter {
public:
    void beginObject();
    void endObject();
    void beginArray();
    void endArray();
    void key(std::string_view name);

    void value(std::string_view text);
    void value(const char* text) { value(std::string_view(text)); }
    void value(const std::string& text) { value(std::string_view(text)); }
    void value(bool flag);
    template<std::integral T>
    requires(!std::same_as<T, bool>) void value(T number)
    {
        if constexpr (std::is_signed_v<T>)
            writeSigned(static_cast<int64_t>(number));
        else
            writeUnsigned(static_cast<uint64_t>(number));
    }
    void null();

    // A value written as it stands: it must be valid JSON already.
    void raw(std::string_view json);

    const std::string& text() const { return m_out; }

private:
    void beginValue();
    void writeSigned(int64_t number);
    void writeUnsigned(uint64_t number);

    std::string m_out;
    // One entry per open object or array: whether it has no member yet.
    std::vector<bool> m_empty;
    bool m_afterKey = false;
};

// A rectangle as the dump writes every one: [left, top, right, bottom].
void writeRect(JsonWriter& json, const RECT& rect);

}
