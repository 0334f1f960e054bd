/*
 * Parses JSON text by recursive descent into a tree of values. One reader object walks the text
 * once with a shared position: a value is recognised by its first character, and arrays and
 * objects call back into the same routine for their contents. The first failure stores a message
 * and empty optionals carry it up to the entry point, which adds the offset. Lookup by key on the
 * finished tree falls back to a shared null value.
 */
#include "tests/desktop/JsonValue.h"

#include <cmath>
#include <cstdlib>

namespace desktop::testing {

// Serves a single parse: position, depth and error are not reset between calls.
class JsonReader {
public:
    explicit JsonReader(std::string_view text)
        : m_text(text)
    {
    }

    // Accepts exactly one value with optional white space around it. On failure the offset is
    // where reading stopped, which may be just past the offending character. On success the
    // caller's error string is left untouched.
    std::optional<JsonValue> document(std::string* error)
    {
        auto value = readValue();
        skipSpace();
        if (value && m_pos != m_text.size())
            m_error = "text after the value";
        if (!m_error.empty()) {
            if (error)
                *error = m_error + " at offset " + std::to_string(m_pos);
            return std::nullopt;
        }
        return value;
    }

private:
    void skipSpace()
    {
        while (m_pos < m_text.size()
            && (m_text[m_pos] == ' ' || m_text[m_pos] == '\n' || m_text[m_pos] == '\r' || m_text[m_pos] == '\t'))
            ++m_pos;
    }

    // Moves on only after a full match, so a failed attempt leaves the position ready for the next
    // alternative. What follows the word is left to the caller: in "truex" the x is refused as
    // text after the value.
    bool literal(std::string_view word)
    {
        if (m_text.substr(m_pos, word.size()) != word)
            return false;
        m_pos += word.size();
        return true;
    }

    // Keeps the first message, which is the one closest to the cause. Its empty result lets
    // value-reading code fail in one return; readers of other types call it and return their own
    // empty optional.
    std::optional<JsonValue> fail(std::string message)
    {
        if (m_error.empty())
            m_error = std::move(message);
        return std::nullopt;
    }

    // On success the position is just after the value, with trailing space unread. On failure the
    // position and depth are left as they are, because the whole parse ends.
    std::optional<JsonValue> readValue()
    {
        // Bounds the recursion, so deep input gives an error rather than exhausting the stack.
        // Scalars count as a level: 200 nested empty arrays pass, but a number inside the
        // innermost one does not.
        if (++m_depth > 200)
            return fail("nested too deep");
        skipSpace();
        if (m_pos >= m_text.size())
            return fail("unexpected end");
        // Starts out as null, so the branch for the null literal has nothing to assign.
        JsonValue value;
        char c = m_text[m_pos];
        if (c == '{') {
            auto object = std::make_shared<JsonValue::Object>();
            ++m_pos;
            skipSpace();
            // The empty object is handled before the loop. Inside the loop a comma must be
            // followed by another key, which is what refuses "{\"a\":1,}".
            if (m_pos < m_text.size() && m_text[m_pos] == '}') {
                ++m_pos;
            } else {
                while (true) {
                    skipSpace();
                    auto key = readString();
                    if (!key)
                        return std::nullopt;
                    skipSpace();
                    if (m_pos >= m_text.size() || m_text[m_pos++] != ':')
                        return fail("expected ':'");
                    auto member = readValue();
                    if (!member)
                        return std::nullopt;
                    // emplace doesn't replace an existing entry, so its false result reveals a
                    // repeated key.
                    if (!object->emplace(*key, std::move(*member)).second)
                        return fail("duplicate key " + *key);
                    skipSpace();
                    if (m_pos < m_text.size() && m_text[m_pos] == ',') {
                        ++m_pos;
                        continue;
                    }
                    if (m_pos < m_text.size() && m_text[m_pos] == '}') {
                        ++m_pos;
                        break;
                    }
                    return fail("expected ',' or '}'");
                }
            }
            value.m_value = object;
        } else if (c == '[') {
            auto array = std::make_shared<JsonValue::Array>();
            ++m_pos;
            skipSpace();
            // As with objects, closing at once is allowed only here; after a comma the loop
            // demands another element.
            if (m_pos < m_text.size() && m_text[m_pos] == ']') {
                ++m_pos;
            } else {
                while (true) {
                    auto element = readValue();
                    if (!element)
                        return std::nullopt;
                    array->push_back(std::move(*element));
                    skipSpace();
                    if (m_pos < m_text.size() && m_text[m_pos] == ',') {
                        ++m_pos;
                        continue;
                    }
                    if (m_pos < m_text.size() && m_text[m_pos] == ']') {
                        ++m_pos;
                        break;
                    }
                    return fail("expected ',' or ']'");
                }
            }
            value.m_value = array;
        } else if (c == '"') {
            auto text = readString();
            if (!text)
                return std::nullopt;
            value.m_value = std::move(*text);
        } else if (literal("true")) {
            value.m_value = true;
        } else if (literal("false")) {
            value.m_value = false;
        } else if (literal("null")) {
        } else {
            // Numbers come last, so any character that starts no other kind of value ends up here
            // and is reported as unexpected.
            auto number = readNumber();
            if (!number)
                return fail("unexpected character");
            value.m_value = *number;
        }
        --m_depth;
        return value;
    }

    // Requires at least one digit at the start, after a point and after an exponent, so "-", ".5",
    // "1." and "1e+" are refused. It sets no message itself; the caller does.
    std::optional<double> readNumber()
    {
        size_t start = m_pos;
        if (m_pos < m_text.size() && m_text[m_pos] == '-')
            ++m_pos;
        auto digits = [&] {
            size_t first = m_pos;
            while (m_pos < m_text.size() && m_text[m_pos] >= '0' && m_text[m_pos] <= '9')
                ++m_pos;
            return m_pos > first;
        };
        if (!digits())
            return std::nullopt;
        if (m_pos < m_text.size() && m_text[m_pos] == '.') {
            ++m_pos;
            if (!digits())
                return std::nullopt;
        }
        if (m_pos < m_text.size() && (m_text[m_pos] == 'e' || m_text[m_pos] == 'E')) {
            ++m_pos;
            if (m_pos < m_text.size() && (m_text[m_pos] == '+' || m_text[m_pos] == '-'))
                ++m_pos;
            if (!digits())
                return std::nullopt;
        }
        // strtod needs a terminated string, which a view doesn't guarantee, hence the copy of just
        // the scanned characters.
        return std::strtod(std::string(m_text.substr(start, m_pos - start)).c_str(), nullptr);
    }

    // Picks the shortest UTF-8 form: the lead byte carries the length and the top bits, and each
    // further byte carries six bits. U+00E9 becomes C3 A9.
    static void appendUtf8(std::string& out, uint32_t codePoint)
    {
        if (codePoint < 0x80) {
            out += static_cast<char>(codePoint);
        } else if (codePoint < 0x800) {
            out += static_cast<char>(0xC0 | (codePoint >> 6));
            out += static_cast<char>(0x80 | (codePoint & 0x3F));
        } else if (codePoint < 0x10000) {
            out += static_cast<char>(0xE0 | (codePoint >> 12));
            out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (codePoint & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (codePoint >> 18));
            out += static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (codePoint & 0x3F));
        }
    }

    std::optional<uint32_t> readHex4()
    {
        // Checking all four characters up front lets the loop read without further bounds checks.
        if (m_pos + 4 > m_text.size())
            return std::nullopt;
        uint32_t value = 0;
        for (int i = 0; i < 4; ++i) {
            char c = m_text[m_pos++];
            value <<= 4;
            if (c >= '0' && c <= '9')
                value |= c - '0';
            else if (c >= 'a' && c <= 'f')
                value |= c - 'a' + 10;
            else if (c >= 'A' && c <= 'F')
                value |= c - 'A' + 10;
            else
                return std::nullopt;
        }
        return value;
    }

    // Expects the position on the opening quote and leaves it after the closing one, returning the
    // decoded text. Object keys and string values both come through here.
    std::optional<std::string> readString()
    {
        if (m_pos >= m_text.size() || m_text[m_pos] != '"') {
            fail("expected a string");
            return std::nullopt;
        }
        ++m_pos;
        std::string out;
        while (m_pos < m_text.size()) {
            char c = m_text[m_pos++];
            if (c == '"')
                return out;
            // Without the cast, bytes of 0x80 and above would be negative where char is signed,
            // and UTF-8 text would be refused as control characters.
            if (static_cast<unsigned char>(c) < 0x20) {
                fail("control character in a string");
                return std::nullopt;
            }
            if (c != '\\') {
                out += c;
                continue;
            }
            // A backslash at the very end leaves the loop and is reported as an unterminated
            // string.
            if (m_pos >= m_text.size())
                break;
            char escape = m_text[m_pos++];
            switch (escape) {
            case '"':
                out += '"';
                break;
            case '\\':
                out += '\\';
                break;
            case '/':
                out += '/';
                break;
            case 'b':
                out += '\b';
                break;
            case 'f':
                out += '\f';
                break;
            case 'n':
                out += '\n';
                break;
            case 'r':
                out += '\r';
                break;
            case 't':
                out += '\t';
                break;
            case 'u': {
                auto unit = readHex4();
                if (!unit) {
                    fail("bad \\u escape");
                    return std::nullopt;
                }
                uint32_t codePoint = *unit;
                if (codePoint >= 0xD800 && codePoint <= 0xDBFF && m_text.substr(m_pos, 2) == "\\u") {
                    m_pos += 2;
                    auto low = readHex4();
                    if (!low || *low < 0xDC00 || *low > 0xDFFF) {
                        fail("bad surrogate pair");
                        return std::nullopt;
                    }
                    // Each half supplies ten bits above 0x10000: D83D and DD8A give 0x10000 +
                    // 0xF400 + 0x18A = 0x1F58A.
                    codePoint = 0x10000 + ((codePoint - 0xD800) << 10) + (*low - 0xDC00);
                }
                appendUtf8(out, codePoint);
                break;
            }
            default:
                fail("bad escape");
                return std::nullopt;
            }
        }
        fail("unterminated string");
        return std::nullopt;
    }

    // Not owned: the text must outlive the reader. The resulting values hold their own strings.
    std::string_view m_text;
    // Offset of the next unread character, shared by the reading methods.
    size_t m_pos = 0;
    int m_depth = 0;
    // Empty means no failure so far; document() decides success by it.
    std::string m_error;
};

std::optional<JsonValue> JsonValue::parse(std::string_view text, std::string* error)
{
    return JsonReader(text).document(error);
}

// Returns a null value both for a missing key and for a value that isn't an object, so lookups can
// be chained: ["a"]["b"] is null if "a" is absent. An index into an array throws instead when out
// of range.
const JsonValue& JsonValue::operator[](const std::string& key) const
{
    // Static, because a reference to it is returned and must stay valid after the call.
    static const JsonValue none;
    if (!isObject())
        return none;
    auto found = asObject().find(key);
    return found == asObject().end() ? none : found->second;
}

}
