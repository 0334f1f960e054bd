/*
 * Builds JSON text in one string as the calls come in. Each key and value first passes through
 * beginValue, which decides on the comma from two pieces of state: a stack with one flag per open
 * container, and a mark that a key was just written. Nesting is not checked here, so begin and end
 * calls must pair up and a key must be followed by its value.
 */
#include "desktop/Json.h"

#include "desktop/Utf8.h"

#include <charconv>

namespace desktop {

std::string jsonQuoted(std::string_view text)
{
    static constexpr char hex[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size() + 2);
    out += '"';
    while (!text.empty()) {
        unsigned char c = static_cast<unsigned char>(text[0]);
        size_t length = utf8SequenceLength(text);
        // Only the one bad byte is dropped, so reading resumes at the very next byte: 41 FF 42
        // becomes A, U+FFFD, B.
        if (length == 0) {
            out += "\xEF\xBF\xBD";
            text.remove_prefix(1);
            continue;
        }
        if (length > 1) {
            out.append(text.substr(0, length));
            text.remove_prefix(length);
            continue;
        }
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\b':
            out += "\\b";
            break;
        case '\f':
            out += "\\f";
            break;
        default:
            if (c < 0x20 || c == 0x7F) {
                out += "\\u00";
                out += hex[c >> 4];
                out += hex[c & 0xF];
            } else {
                out += static_cast<char>(c);
            }
        }
        text.remove_prefix(1);
    }
    out += '"';
    return out;
}

void JsonWriter::beginValue()
{
    // The key has already placed the comma and cleared the container's flag, so its value adds
    // nothing.
    if (m_afterKey) {
        m_afterKey = false;
        return;
    }
    // For [1,2] the first value finds the flag true and clears it, and the second finds it false
    // and writes the comma. At the top level the stack is empty and no comma is written.
    if (!m_empty.empty()) {
        if (!m_empty.back())
            m_out += ',';
        m_empty.back() = false;
    }
}

void JsonWriter::beginObject()
{
    // Must run before the push: the comma and the flag belong to the enclosing container, not to
    // the new one.
    beginValue();
    m_out += '{';
    m_empty.push_back(true);
}

void JsonWriter::endObject()
{
    m_out += '}';
    m_empty.pop_back();
}

void JsonWriter::beginArray()
{
    beginValue();
    m_out += '[';
    m_empty.push_back(true);
}

void JsonWriter::endArray()
{
    m_out += ']';
    m_empty.pop_back();
}

void JsonWriter::key(std::string_view name)
{
    beginValue();
    m_out += jsonQuoted(name);
    m_out += ':';
    m_afterKey = true;
}

void JsonWriter::value(std::string_view text)
{
    beginValue();
    m_out += jsonQuoted(text);
}

void JsonWriter::value(bool flag)
{
    beginValue();
    m_out += flag ? "true" : "false";
}

void JsonWriter::null()
{
    beginValue();
    m_out += "null";
}

void JsonWriter::raw(std::string_view json)
{
    beginValue();
    m_out += json;
}

void JsonWriter::writeSigned(int64_t number)
{
    beginValue();
    // The longest number, -9223372036854775808, takes 20 characters, so it fits. to_chars writes
    // no terminating null, which is why the end comes from result.ptr.
    char buffer[24];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, number);
    m_out.append(buffer, result.ptr);
}

void JsonWriter::writeUnsigned(uint64_t number)
{
    beginValue();
    char buffer[24];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, number);
    m_out.append(buffer, result.ptr);
}

void writeRect(JsonWriter& json, const RECT& rect)
{
    json.beginArray();
    json.value(rect.left);
    json.value(rect.top);
    json.value(rect.right);
    json.value(rect.bottom);
    json.endArray();
}

}
