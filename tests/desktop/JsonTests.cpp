/*
 * Checks JSON output against exact text and then against the tests' own reader. Quoting is
 * compared case by case, the writer's result is compared as a string and parsed back, and the
 * reader itself is tested for refusing bad input, since the read-back check relies on it.
 */
#include "desktop/Json.h"
#include "tests/desktop/JsonValue.h"

#include <gtest/gtest.h>

namespace desktop {
namespace {

    // Each byte that can't be part of valid UTF-8 is expected to become its own U+FFFD (EF BF BD),
    // so the three-byte surrogate yields three of them. Valid multi-byte text must pass unchanged.
    TEST(Json, QuotingEscapesControlsAndMendsBrokenUtf8)
    {
        // Strings holding a NUL need an explicit length, or construction would stop at the NUL.
        const std::pair<std::string, std::string> cases[] = {
            { "plain", "\"plain\"" }, { "a\"b\\c", "\"a\\\"b\\\\c\"" }, { "\n\r\t\b\f", "\"\\n\\r\\t\\b\\f\"" },
            { std::string("\x01\x1f\x7f", 3), "\"\\u0001\\u001f\\u007f\"" },
            { std::string("nul\0x", 5), "\"nul\\u0000x\"" },
            { "Windows アプリケーション ORVEN", "\"Windows アプリケーション ORVEN\"" },
            { "\xF0\x9F\x96\x8A", "\"\xF0\x9F\x96\x8A\"" }, { "bad\xFF", "\"bad\xEF\xBF\xBD\"" },
            { "\xC0\xAF", "\"\xEF\xBF\xBD\xEF\xBF\xBD\"" }, // overlong
            { "\xED\xA0\x80", "\"\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\"" }, // surrogate
            { "\xE6\x97", "\"\xEF\xBF\xBD\xEF\xBF\xBD\"" }, // cut short
        };
        for (const auto& [text, quoted] : cases)
            EXPECT_EQ(jsonQuoted(text), quoted) << text;
    }

    TEST(Json, WriterPlacesSeparatorsAndReadsBack)
    {
        JsonWriter json;
        json.beginObject();
        json.key("empty");
        json.beginArray();
        json.endArray();
        json.key("list");
        json.beginArray();
        json.value(1);
        json.value(-2);
        // Too large for 32 bits, yet exact in the double that the reader stores, so the comparison
        // after parsing can be strict.
        json.value(static_cast<uint64_t>(1) << 40);
        json.value(true);
        json.null();
        // A string literal can also convert to bool, so the expected "s" would expose a wrong
        // overload.
        json.value("s");
        json.beginObject();
        json.endObject();
        json.endArray();
        json.key("nested");
        json.beginObject();
        json.key("x");
        json.value(std::string("a\tb"));
        json.endObject();
        json.endObject();
        EXPECT_EQ(json.text(),
            "{\"empty\":[],\"list\":[1,-2,1099511627776,true,null,\"s\",{}],\"nested\":{\"x\":\"a\\tb\"}}");

        std::string error;
        auto value = testing::JsonValue::parse(json.text(), &error);
        // Stops the test here on failure, because the lines below dereference the value.
        ASSERT_TRUE(value) << error;
        EXPECT_EQ((*value)["list"].size(), 7u);
        EXPECT_EQ((*value)["list"][2].asInt(), int64_t(1) << 40);
        EXPECT_EQ((*value)["nested"]["x"].asString(), "a\tb");
    }

    TEST(Json, TheTestReaderRefusesBrokenJson)
    {
        // Among these, "[1,]" fails as the reader wants a value after the comma, and "[1] 2" as
        // text remains after a complete value.
        for (const char* text :
            { "{", "[1,]", "{\"a\":1,}", "{\"a\" 1}", "\"\x01\"", "01x", "{\"a\":1,\"a\":2}", "[1] 2" })
            EXPECT_FALSE(testing::JsonValue::parse(text)) << text;
        // The doubled backslashes leave the escapes for the reader to decode: one plain unit, then
        // a surrogate pair that must join into a single four-byte character.
        auto escaped = testing::JsonValue::parse("\"\\u00e9\\ud83d\\udd8a\"");
        ASSERT_TRUE(escaped);
        EXPECT_EQ(escaped->asString(), "é\xF0\x9F\x96\x8A");
    }

}
}
