/*
 * Checks a document that holds the text of an INI file and edits it in place. Edits are compared
 * against the whole resulting text, so a change to an unrelated line, blank or line end shows up
 * as a failure. Lookups follow the reading rules for such files: names ignore case and surrounding
 * blanks, and the first section of a name wins. The last test covers the checks on names and
 * values that keep a write from turning into other lines.
 */
#include "platform/kernel/ProfileDocument.h"

#include <gtest/gtest.h>

using kernel::ProfileDocument;
using namespace std::string_literals;

namespace {

// One call on the document. RemoveKey leaves value null and RemoveSection leaves both key and
// value null, since the call does not take them.
struct Edit {
    enum Kind { Set, RemoveKey, RemoveSection } kind;
    const char* section;
    const char* key;
    const char* value;
};

struct EditCase {
    const char* name;
    std::string before;
    std::vector<Edit> edits;
    std::string after;
};

class ProfileEdits : public testing::TestWithParam<EditCase> { };

TEST_P(ProfileEdits, ChangeOnlyTheLinesTheyAreAbout)
{
    const EditCase& c = GetParam();
    ProfileDocument document(c.before);
    // Loading alone must not normalise anything, or the comparison after the edits would blame
    // them for it.
    ASSERT_EQ(document.text(), c.before);
    for (const Edit& edit : c.edits) {
        switch (edit.kind) {
        case Edit::Set:
            document.setValue(edit.section, edit.key, edit.value);
            break;
        case Edit::RemoveKey:
            document.removeKey(edit.section, edit.key);
            break;
        case Edit::RemoveSection:
            document.removeSection(edit.section);
            break;
        }
    }
    EXPECT_EQ(document.text(), c.after);
}

// Lets the table below write Set without its scope.
const Edit::Kind Set = Edit::Set;

// A replaced line is rewritten whole with the key as given, so "y = 2 ; old" becomes "Y=9". A new
// key goes after the last key of its section, ahead of comments and blank lines that follow, or
// after the last comment if there are no keys. A new section is set off by one blank line unless
// the text already ends in one. New lines take the line end the text uses, and CRLF if it is
// empty. Setting touches the first match only, while removing takes every match.
INSTANTIATE_TEST_SUITE_P(Cases, ProfileEdits,
    testing::Values(EditCase { "FreshFileInWriteOrder", "",
                        { { Set, "Settings", "Size", "3" }, { Set, "Settings", "Color", "000000" },
                            { Set, "Custom Colors", "Color01", "ffffff" }, { Set, "Settings", "Version", "310" },
                            { Set, "Custom Colors", "Color02", "ffffff" } },
                        "[Settings]\r\nSize=3\r\nColor=000000\r\nVersion=310\r\n\r\n"
                        "[Custom Colors]\r\nColor01=ffffff\r\nColor02=ffffff\r\n" },
        EditCase { "ReplaceKeepsPlaceAndLineEnd", "[A]\nx=1\ny = 2 ; old\nz=3\n", { { Set, "a", "Y", "9" } },
            "[A]\nx=1\nY=9\nz=3\n" },
        EditCase { "ReplaceLastLineWithoutLineEnd", "[A]\r\nx=1", { { Set, "A", "x", "2" } }, "[A]\r\nx=2" },
        EditCase { "NewKeyAfterLastKeyOfItsSection", "[A]\nx=1\n; about B\n\n[B]\ny=2\n", { { Set, "A", "n", "5" } },
            "[A]\nx=1\nn=5\n; about B\n\n[B]\ny=2\n" },
        EditCase { "NewKeyInSectionWithoutKeys", "[A]\n; note\n\n\n[B]\n", { { Set, "A", "k", "v" } },
            "[A]\n; note\nk=v\n\n\n[B]\n" },
        EditCase {
            "NewSectionAfterLastLineWithoutLineEnd", "[A]\nx=1", { { Set, "B", "k", "v" } }, "[A]\nx=1\n\n[B]\nk=v\n" },
        EditCase { "NewSectionAfterTrailingBlankLine", "[A]\r\nx=1\r\n\r\n", { { Set, "B", "k", "v" } },
            "[A]\r\nx=1\r\n\r\n[B]\r\nk=v\r\n" },
        EditCase { "FirstOfDuplicateSectionsAndKeys", "[A]\nk=1\nk=2\n[a]\nk=3\nj=4\n",
            { { Set, "A", "k", "9" }, { Set, "A", "j", "8" } }, "[A]\nk=9\nk=2\nj=8\n[a]\nk=3\nj=4\n" },
        EditCase { "MalformedAndBinaryLinesStay", "junk\x01\n[A]\n[B\n=x\n;k=c\nk=1\n\xff\0bin\nno equals"s,
            { { Set, "A", "k", "2" }, { Set, "A", "new", "n" } },
            "junk\x01\n[A]\n[B\n=x\n;k=c\nk=2\nnew=n\n\xff\0bin\nno equals"s },
        EditCase { "RemoveKeyTakesEveryLineOfItInTheSection", "[A]\nk=1\nx=2\nK=3\n[B]\nk=4\n",
            { { Edit::RemoveKey, "A", "k", nullptr } }, "[A]\nx=2\n[B]\nk=4\n" },
        EditCase { "RemoveSectionTakesEverySectionOfTheName", "top\n[A]\nk=1\n\n[B]\nj=2\n[ a ]\nm=3\n",
            { { Edit::RemoveSection, "A", nullptr, nullptr } }, "top\n[B]\nj=2\n" },
        EditCase { "EmptiedTextEndsLinesAsANewFile", "[A]\nk=1\n",
            { { Edit::RemoveSection, "A", nullptr, nullptr }, { Set, "B", "k", "v" } }, "[B]\r\nk=v\r\n" },
        EditCase { "KeysBeforeTheFirstSectionBelongToNone", "k=1\n", { { Set, "A", "k", "2" } }, "k=1\n\n[A]\nk=2\n" }),
    [](const auto& info) { return info.param.name; });

TEST(ProfileDocument, ReadsValuesAsWindowsReturnsThem)
{
    // One pair of matching quotes around a value is dropped; a lone or mismatched quote is kept as
    // text. A value ends at a NUL byte. Only the first section of a name is searched, so j in a
    // second [A] is not found although it is there.
    struct Case {
        std::string text;
        const char* section;
        const char* key;
        std::optional<std::string> value;
    } cases[] = {
        { "[A]\r\nk=v\r\n", "A", "k", "v" },
        { "[A]\nk=v\n", "A", "k", "v" },
        { "  [ Sec Name ]  junk\n\t Key Name \t=  two words \t\r\n", "sec name", "KEY NAME", "two words" },
        { "[A]\nk=\"quoted text\"\n", "A", "k", "quoted text" },
        { "[A]\nk='single'\n", "A", "k", "single" },
        { "[A]\nk=\"unmatched'\n", "A", "k", "\"unmatched'" },
        { "[A]\nk=\"\n", "A", "k", "\"" },
        { "[A]\nk=\n", "A", "k", "" },
        { "[A]\nk=a=b\n", "A", "k", "a=b" },
        { "[A]\nk=ab\0cd\n"s, "A", "k", "ab" },
        { "[A]\nk=v", "A", "k", "v" },
        { "[A]\nk=1\nk=2\n[A]\nk=3\nj=4\n", "A", "k", "1" },
        { "[A]\nk=1\n[A]\nj=4\n", "A", "j", std::nullopt },
        { "[A]\n;k=1\n", "A", "k", std::nullopt },
        { "k=1\n[A]\n", "A", "k", std::nullopt },
        { "[A\nk=1\n", "A", "k", std::nullopt },
        { "[B]\nk=1\n", "A", "k", std::nullopt },
        // UTF-8 passes through; the ideographic space is text, not a blank.
        { "[設定]\n名前=ＯＲＶＥＮ　\n", "設定", "名前", "ＯＲＶＥＮ　" },
        { "[A]\nk=" + std::string(100000, 'x') + "\n", "A", "k", std::string(100000, 'x') },
    };
    for (const Case& c : cases) {
        ProfileDocument document(c.text);
        auto value = document.value(c.section, c.key);
        // A key without text yields an empty value and a missing key yields none, and the
        // comparison keeps the two apart.
        EXPECT_EQ(value ? std::optional<std::string>(std::string(*value)) : std::nullopt, c.value) << c.text;
    }
}

TEST(ProfileDocument, KeepsEveryByteOfAnyText)
{
    std::string text;
    for (int i = 0; i < 256; ++i)
        text.push_back(static_cast<char>(i));
    // Adds what a parser might stumble over: stray carriage returns, a key that is a single NUL
    // byte, a very long line of open brackets without an end, and a last line that is a section
    // header followed by junk, so its k=1 is no key.
    text += "\r\r\n[A]\r\n\n\0=\0\n"s + std::string(100000, '[') + "\n[A]k=1";
    ProfileDocument document(text);
    EXPECT_EQ(document.text(), text);
    document.setValue("A", "k", "2");
    std::string expected = text;
    // The pattern is five bytes long, so adding 5 lands just behind the line of the NUL key, the
    // last key in the first [A].
    expected.insert(expected.find("\n\0=\0\n"s) + 5, "k=2\n"); // after the section's last key, in LF

    EXPECT_EQ(document.text(), expected);
}

TEST(ProfileDocument, ListsNamesOnceEach)
{
    // Names are listed in their first spelling and order. The second [ONE] adds neither a name nor
    // its key c, and the section with an empty name is left out.
    ProfileDocument document("[One]\nb=1\nB=2\na=3\n[two]\n[]\n[ONE]\nc=4\n");
    std::vector<std::string_view> sections { "One", "two" };
    EXPECT_EQ(document.sectionNames(), sections);
    std::vector<std::string_view> keys { "b", "a" };
    EXPECT_EQ(document.keyNames("one"), keys);
    // A section without keys gives an empty list, a section that does not exist gives no list at
    // all.
    EXPECT_EQ(document.keyNames("two"), std::vector<std::string_view> {});
    EXPECT_EQ(document.keyNames("three"), std::nullopt);
}

TEST(ProfileDocument, RefusesNamesThatCouldNotBeReadBack)
{
    EXPECT_TRUE(ProfileDocument::isWritableSection("Custom Colors"));
    EXPECT_FALSE(ProfileDocument::isWritableSection("a]b"));
    EXPECT_FALSE(ProfileDocument::isWritableSection("a\nb"));
    EXPECT_TRUE(ProfileDocument::isWritableKey("Marker Size"));
    // Each of these would be read back as something else: no name at all, a key that stops at the
    // first equals sign, a section header, a comment, or two lines.
    for (const char* key : { "", "  ", "a=b", "[a", ";a", "a\r\nb=c" })
        EXPECT_FALSE(ProfileDocument::isWritableKey(key)) << key;
    EXPECT_TRUE(ProfileDocument::isWritableValue(" \"quoted\" ; with = signs "));
    // A line break would end the value early and make the rest a section header of its own.
    EXPECT_FALSE(ProfileDocument::isWritableValue("1\r\n[Injected]"));
}

}
