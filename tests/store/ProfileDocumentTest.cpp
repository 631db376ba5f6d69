/*
 * Checks the in-memory profile document, which parses settings bytes, answers lookups and writes
 * changes back. Lookups fold ASCII case, take the first of duplicate sections and keys, and strip
 * one pair of matching quotes. Writes leave untouched lines byte for byte, add new keys after a
 * section's last key line, and refuse names or values that would break the file. The bulk edits
 * RemoveKeysIf and ReplaceKeys are checked against the same edits made one call at a time, down to
 * where the next new key lands.
 */
#include "store/ProfileDocument.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/Error.h"
#include "support/TestFiles.h"

namespace pimvesk {
namespace {

using test::J;

struct ReadCase {
    const char* name;
    std::string file;
    std::string section;
    std::string key;
    // std::nullopt means Find must report the key absent; an empty string means it must find an
    // empty value.
    std::optional<std::string> value;
};

// Files as the Windows profile functions write and read them.
TEST(ProfileDocument, ReadingRules) {
    // Lines may end in CR LF, LF or a lone CR, and the last line may have no ending at all. Blanks
    // around brackets, names and values are trimmed, tabs and vertical tabs included. A header
    // without its closing bracket still names a section, and text after the bracket is ignored.
    const ReadCase cases[] = {
        {"plain", "[option]\r\novuave=14\r\n", "option", "ovuave", "14"},
        {"LF only", "[option]\novuave=14\n", "option", "ovuave", "14"},
        {"CR only", "[option]\rovuave=14\rperiod=6\r", "option", "period", "6"},
        {"no final break", "[option]\r\novuave=14", "option", "ovuave", "14"},
        {"blanks trimmed", "  [ option ]  \r\n\t ovuave \t=\v 14 \r\n", "option", "ovuave", "14"},
        {"empty value", "[a]\r\nk=\r\n", "a", "k", ""},
        {"double quotes", "[a]\r\nk=\" x \"\r\n", "a", "k", " x "},
        {"single quotes", "[a]\r\nk='x'\r\n", "a", "k", "x"},
        {"one quote pair only", "[a]\r\nk=\"\"x\"\"\r\n", "a", "k", "\"x\""},
        {"mismatched quotes", "[a]\r\nk=\"x'\r\n", "a", "k", "\"x'"},
        {"lone quote", "[a]\r\nk=\"\r\n", "a", "k", "\""},
        {"first = splits", "[a]\r\nk=b=c\r\n", "a", "k", "b=c"},
        {"section case", "[Option]\r\nOvuAve=3\r\n", "OPTION", "ovuave", "3"},
        {"first section wins", "[a]\r\nk=1\r\n[A]\r\nk=2\r\nj=3\r\n", "a", "k", "1"},
        {"later duplicate section unseen", "[a]\r\nk=1\r\n[a]\r\nj=3\r\n", "a", "j", std::nullopt},
        {"first key wins", "[a]\r\nk=1\r\nK=2\r\n", "a", "k", "1"},
        {"comment", "[a]\r\n;k=1\r\n", "a", ";k", std::nullopt},
        {"line without =", "[a]\r\nk\r\n", "a", "k", std::nullopt},
        {"key before any section", "k=1\r\n[a]\r\n", "a", "k", std::nullopt},
        {"rest of header ignored", "[a] trailing=1\r\nk=1\r\n", "a", "k", "1"},
        {"unclosed header", "[a b\r\nk=1\r\n", "a b", "k", "1"},
        {"trail byte ] in name", J("[ゾ]") + "\r\nk=1\r\n", J("ゾ"), "k", "1"},
        {"UTF-8 byte-order mark", "\xEF\xBB\xBF[a]\r\nk=1\r\n", "a", "k", "1"},
        {"NUL inside a value", std::string("[a]\r\nk=x\0y\r\n", 12), "a", "k",
         std::string("x\0y", 3)},
        {"missing section", "[a]\r\nk=1\r\n", "b", "k", std::nullopt},
    };
    for (const ReadCase& c : cases) {
        const ProfileDocument document(c.file);
        EXPECT_EQ(document.Find(c.section, c.key), c.value) << c.name;
    }
}

// The two sections must stay apart, so folding may lower a byte only where it is not the second
// byte of a character.
TEST(ProfileDocument, CaseFoldsAsciiLettersButNeverTrailBytes) {
    // ア is 0x83 0x41 and ヂ 0x83 0x61: they differ only in the "case" of the trail byte.
    const ProfileDocument document("[" + J("ア") + "]\r\nk=1\r\n[" + J("ヂ") + "]\r\nk=2\r\n");
    EXPECT_EQ(document.Find(J("ア"), "k"), "1");
    EXPECT_EQ(document.Find(J("ヂ"), "k"), "2");
    EXPECT_EQ(FoldName("Cat1Col"), "cat1col");
    EXPECT_EQ(FoldName(J("ア") + "A"), J("ア") + "a");
}

TEST(ProfileDocument, SectionNamesAndValuesInFileOrder) {
    const ProfileDocument document(
        "[b]\r\nx=1\r\ny=\"2\"\r\nX=3\r\n[a]\r\n[B]\r\nz=4\r\n[036022]\r\n");
    // Names come in file order, once each. The later [B] adds no name because it folds to b, and a
    // section without keys still counts.
    EXPECT_EQ(document.SectionNames(), (std::vector<std::string>{"b", "a", "036022"}));
    const ProfileDocument::KeyValues expected{{"x", "1"}, {"y", "2"}};
    // B reads the first b section only: X=3 duplicates x, z=4 sits in the later [B], and y loses
    // its quotes.
    EXPECT_EQ(document.SectionValues("B"), expected);
    EXPECT_TRUE(document.SectionValues("none").empty());
}

struct WriteCase {
    const char* name;
    std::string before;
    std::string after;
};

// Besides the bytes, the change's return value must be true exactly when the bytes differ from the
// input.
void ExpectWrite(const WriteCase& c, const std::function<bool(ProfileDocument&)>& change) {
    ProfileDocument document(c.before);
    const bool changed = change(document);
    EXPECT_EQ(document.Serialize(), c.after) << c.name;
    EXPECT_EQ(changed, c.before != c.after) << c.name;
    // What we write reads the same when parsed afresh.
    EXPECT_EQ(ProfileDocument(document.Serialize()).Serialize(), c.after) << c.name;
}

TEST(ProfileDocument, SetKeepsUntouchedLinesByteForByte) {
    // A replaced value goes straight after '=', while the key's spelling, the blank before '=' and
    // each line's ending stay. A value equal to the one read, blanks and quotes aside, rewrites
    // nothing. New keys go after the last key line, ahead of blank and comment lines, and a last
    // line without an ending gets one first.
    const WriteCase cases[] = {
        {"new file", "", "[a]\r\nk=v\r\n"},
        {"replace keeps spelling and endings", "; hi\n[A]\nK = old\nj=1\r",
         "; hi\n[A]\nK =v\nj=1\r"},
        {"same value touches nothing", "[a]\nk = v \n", "[a]\nk = v \n"},
        {"quoted same value touches nothing", "[a]\nk=\"v\"\n", "[a]\nk=\"v\"\n"},
        {"new key after the last key line", "[a]\r\nx=1\r\n\r\n;c\r\n[b]\r\n",
         "[a]\r\nx=1\r\nk=v\r\n\r\n;c\r\n[b]\r\n"},
        {"new key in an empty section", "[a]\r\n[b]\r\n", "[a]\r\nk=v\r\n[b]\r\n"},
        {"new key, no final break", "[a]\r\nx=1", "[a]\r\nx=1\r\nk=v\r\n"},
        {"new section, no final break", "[b]\r\nx=1", "[b]\r\nx=1\r\n[a]\r\nk=v\r\n"},
        {"first of duplicate sections", "[a]\r\nx=1\r\n[a]\r\nk=2\r\n",
         "[a]\r\nx=1\r\nk=v\r\n[a]\r\nk=2\r\n"},
        {"first of duplicate keys", "[a]\r\nk=1\r\nk=2\r\n", "[a]\r\nk=v\r\nk=2\r\n"},
    };
    for (const WriteCase& c : cases) {
        ExpectWrite(c, [](ProfileDocument& d) { return d.Set("a", "k", "v"); });
    }
}

// Leading or trailing blanks and quotes would be trimmed or stripped by the reading rules if
// written bare; whatever Set stores, a fresh parse must return the value unchanged.
TEST(ProfileDocument, ValuesReadBackExactlyAsWritten) {
    const std::string values[] = {"",
                                  " lead",
                                  "trail ",
                                  "\tboth\t",
                                  "\"q\"",
                                  "'q'",
                                  "\"",
                                  "'",
                                  "\"\"",
                                  "a\"",
                                  "x=y",
                                  J("ぴむべ～すく"),
                                  std::string(3000, 'm'),
                                  J("ゾ") + "]"};
    for (const std::string& value : values) {
        ProfileDocument document;
        document.Set("memo", "cat1", value);
        EXPECT_EQ(ProfileDocument(document.Serialize()).Find("memo", "cat1"), value) << value;
    }
}

TEST(ProfileDocument, RefusesWhatWouldBreakTheFile) {
    struct Case {
        std::string section, key, value;
    };
    // Section names may not hold CR, LF, NUL or ']', be empty or start with a blank. Keys may not
    // be empty, hold '=' or LF, or start with ';', '[' or a blank. Values may not hold CR, LF or
    // NUL.
    const Case cases[] = {
        {"a\r", "k", "v"},
        {"a\n", "k", "v"},
        {std::string("a\0", 2), "k", "v"},
        {"a]b", "k", "v"},
        {"", "k", "v"},
        {" a", "k", "v"},
        {"a", "", "v"},
        {"a", "k=x", "v"},
        {"a", ";k", "v"},
        {"a", "[k", "v"},
        {"a", "k\n", "v"},
        {"a", " k", "v"},
        {"a\x83", "k", "v"},
        {"a", "k", "v\r"},
        {"a", "k", "v\nw"},
        {"a", "k", std::string("v\0", 2)},
    };
    for (const Case& c : cases) {
        ProfileDocument document("[a]\r\nk=1\r\n");
        // Each refusal throws before anything is touched, so the bytes stay those the document was
        // built from.
        EXPECT_THROW(document.Set(c.section, c.key, c.value), Error) << c.section << "/" << c.key;
        EXPECT_EQ(document.Serialize(), "[a]\r\nk=1\r\n");
    }
    // A name that only looks like it has a ']' because of a trail byte is fine.
    ProfileDocument document;
    EXPECT_NO_THROW(document.Set(J("ゾ"), "k", "v"));
}

TEST(ProfileDocument, RemoveKeyAndSection) {
    // RemoveKey takes every line of the key in section a, whatever its case, leaves section b's k
    // alone, and reports false when nothing goes.
    const WriteCase keyCases[] = {
        {"only line", "[a]\r\nk=1\r\nj=2\r\n", "[a]\r\nj=2\r\n"},
        {"duplicates all go", "[a]\r\nk=1\r\nj=2\r\nK=3\r\n", "[a]\r\nj=2\r\n"},
        {"other section untouched", "[a]\r\nj=2\r\n[b]\r\nk=1\r\n", "[a]\r\nj=2\r\n[b]\r\nk=1\r\n"},
        {"missing", "[a]\r\nj=2\r\n", "[a]\r\nj=2\r\n"},
    };
    for (const WriteCase& c : keyCases) {
        ExpectWrite(c, [](ProfileDocument& d) { return d.RemoveKey("a", "k"); });
    }
    // RemoveSection drops each header whose name folds to a, along with everything up to the next
    // header, comments included.
    const WriteCase sectionCases[] = {
        {"header and keys", "[b]\r\nx=1\r\n[a]\r\nk=1\r\n;c\r\n[c]\r\n", "[b]\r\nx=1\r\n[c]\r\n"},
        {"every duplicate", "[a]\r\nk=1\r\n[b]\r\n[A]\r\nk=2\r\n", "[b]\r\n"},
        {"missing", "[b]\r\n", "[b]\r\n"},
    };
    for (const WriteCase& c : sectionCases) {
        ExpectWrite(c, [](ProfileDocument& d) { return d.RemoveSection("a"); });
    }
}

// With every key gone, the next new key lands right after the header and still ahead of the blank
// line. So the insertion point follows the remaining keys, not where the removed ones stood.
TEST(ProfileDocument, NewKeysFollowTheLastKeyAfterRemovals) {
    ProfileDocument document("[date]\r\n0=1\r\n1=2\r\ncount=2\r\n\r\n[color]\r\n");
    document.RemoveKey("date", "count");
    document.RemoveKey("date", "1");
    document.Set("date", "5", "9");
    document.RemoveKey("date", "0");
    document.RemoveKey("date", "5");
    document.Set("date", "count", "0");
    EXPECT_EQ(document.Serialize(), "[date]\r\ncount=0\r\n\r\n[color]\r\n");
}

// Removing many keys in one walk ends exactly where removing them one by one
// does: same bytes, same place for the next new key, same duplicates read.
TEST(ProfileDocument, RemoveKeysIfActsAsRemoveKeyOfEachPickedName) {
    // Picked keys before and after others, a comment and a blank among them, a later duplicate
    // key, a capitalised duplicate section, LF lines without a final break, and no date section at
    // all.
    const std::string files[] = {
        "[date]\r\n0=1\r\n1=2\r\ncount=2\r\n",
        "[date]\r\ncount=2\r\n0=1\r\n;c\r\n1=2\r\n\r\n[color]\r\nback=1\r\n",
        "[date]\r\n1=2\r\nx=9\r\n0=1\r\n1=dup\r\n7=8\r\n[DATE]\r\n0=other\r\n",
        "[date]\n0=1\n1=2",
        "[date]\r\n0=1\r\n1=2\r\n",
        "[color]\r\nback=1\r\n",
    };
    const auto picked = [](std::string_view key) { return key == "0" || key == "1"; };
    for (const std::string& file : files) {
        ProfileDocument oneByOne(file);
        // SectionValues lists each key once, so RemoveKey runs once per picked name and must take
        // that key's duplicates with it.
        for (const auto& [key, value] : ProfileDocument(file).SectionValues("date")) {
            if (picked(key)) {
                oneByOne.RemoveKey("date", key);
            }
        }
        ProfileDocument inOneWalk(file);
        EXPECT_EQ(inOneWalk.RemoveKeysIf("date", picked), oneByOne.Serialize() != file) << file;
        EXPECT_EQ(inOneWalk.Serialize(), oneByOne.Serialize()) << file;
        EXPECT_EQ(inOneWalk.SectionValues("date"), oneByOne.SectionValues("date")) << file;
        // Later Sets must land in the same place in both, so the bulk removal has to leave the
        // same insertion point behind.
        oneByOne.Set("date", "0", "new");
        inOneWalk.Set("date", "0", "new");
        oneByOne.Set("date", "x", "x2");
        inOneWalk.Set("date", "x", "x2");
        EXPECT_EQ(inOneWalk.Serialize(), oneByOne.Serialize()) << file;
    }
}

// Taking out the line between one that ends in a lone CR and an empty line
// ending in LF leaves CR LF: the document goes on as a fresh read of its bytes,
// one line ending in CRLF, and later writes land where they land in that read.
TEST(ProfileDocument, ARemovalThatJoinsCrAndLfActsAsTheFileReadsAfresh) {
    const std::string file = "[a]\rk=1\r\n\n[b]\r\n";
    const std::vector<std::function<void(ProfileDocument&)>> removals = {
        [](ProfileDocument& d) { d.RemoveKey("a", "k"); },
        [](ProfileDocument& d) {
            d.RemoveKeysIf("a", [](std::string_view key) { return key == "k"; });
        },
    };
    for (const auto& remove : removals) {
        ProfileDocument document(file);
        remove(document);
        EXPECT_EQ(document.Serialize(), "[a]\r\n[b]\r\n");
        // The new key follows the header's CRLF, not its CR.
        document.Set("a", "n", "3");
        EXPECT_EQ(document.Serialize(), "[a]\r\nn=3\r\n[b]\r\n");
    }
}

// ReplaceKeys ends exactly where RemoveKeysIf and a Set of each key do: same
// bytes, same keys read, same place for the next new key; and when nothing
// changes it says so and keeps every line as it was.
TEST(ProfileDocument, ReplaceKeysActsAsRemoveKeysIfThenSetOfEach) {
    struct Case {
        const char* name;
        std::string file;
        int32_t below;  // keys named by a number below it are taken out
        std::vector<std::pair<std::string, std::string>> entries;
        bool unchanged;  // what ReplaceKeys must report
    };
    const std::vector<std::pair<std::string, std::string>> same = {{"0", "1"}, {"1", "2"}};
    // No change is reported only when the bytes already match what the removal and Sets would
    // give: count ahead of the run, the same spelling, CRLF endings, and only blank or comment
    // lines after it. A missing final break, LF lines, a duplicate, a blank around '=', a changed,
    // extra or missing entry, a kept key after the run, or a missing section each count as a
    // change.
    const Case cases[] = {
        {"as saves lay it out, nothing changed", "[date]\r\ncount=2\r\n0=1\r\n1=2\r\n[c]\r\n", 2,
         same, true},
        {"one start more",
         "[date]\r\ncount=2\r\n0=1\r\n1=2\r\n",
         2,
         {{"0", "1"}, {"1", "2"}, {"2", "3"}},
         false},
        {"one start fewer", "[date]\r\ncount=2\r\n0=1\r\n1=2\r\n", 2, {{"0", "1"}}, false},
        {"a start changed",
         "[date]\r\ncount=2\r\n0=1\r\n1=2\r\n",
         2,
         {{"0", "1"}, {"1", "5"}},
         false},
        {"every start gone", "[date]\r\ncount=2\r\n0=1\r\n1=2\r\n", 2, {}, false},
        {"keys after the count", "[date]\r\n0=1\r\n1=2\r\ncount=2\r\n", 2, same, false},
        {"blank line and comment after the keys",
         "[date]\r\ncount=2\r\n0=1\r\n1=2\r\n\r\n;c\r\n[color]\r\n", 2, same, true},
        {"no final line break", "[date]\r\ncount=2\r\n0=1\r\n1=2", 2, same, false},
        {"a duplicate in the run", "[date]\r\ncount=2\r\n0=1\r\n0=1\r\n1=2\r\n", 2, same, false},
        {"other spelling", "[date]\r\ncount=2\r\n0 = 1\r\n1=2\r\n", 2, same, false},
        {"a key at or past the count stays and is written in place",
         "[date]\r\ncount=2\r\n0=1\r\n1=2\r\n5=9\r\n",
         2,
         {{"0", "1"}, {"1", "2"}, {"5", "7"}},
         false},
        {"a kept key after the run", "[date]\r\ncount=2\r\n0=1\r\n1=2\r\nx=9\r\n", 2, same, false},
        {"a lone CR and an empty LF line meet", "[date]\r\ncount=2\r0=1\r\n1=2\r\n\n[b]\r\n", 2,
         same, false},
        {"LF lines", "[date]\ncount=2\n0=1\n1=2\n", 2, same, false},
        {"no such section", "[color]\r\nback=1\r\n", 2, same, false},
    };
    for (const Case& c : cases) {
        // Only keys of all digits and under nine characters are removed, so std::stoi cannot
        // overflow: eight digits reach at most 99,999,999. count, x and new are never removed, and
        // with below 2 neither is 5.
        const auto below = [&c](std::string_view key) {
            return !key.empty() && key.size() < 9 &&
                   std::all_of(key.begin(), key.end(),
                               [](char d) { return d >= '0' && d <= '9'; }) &&
                   std::stoi(std::string(key)) < c.below;
        };
        // The reference result: the same removal, then one Set per entry in entry order.
        ProfileDocument oneByOne(c.file);
        oneByOne.RemoveKeysIf("date", below);
        for (const auto& [key, value] : c.entries) {
            oneByOne.Set("date", key, value);
        }
        ProfileDocument inOneWalk(c.file);
        const bool changed = inOneWalk.ReplaceKeys(
            "date", below, c.entries.size(), [&](size_t j, std::string& key, std::string& value) {
                key = c.entries[j].first;
                value = c.entries[j].second;
            });
        EXPECT_EQ(inOneWalk.Serialize(), oneByOne.Serialize()) << c.name;
        EXPECT_EQ(changed, !c.unchanged) << c.name;
        // With no change the document must not even reformat; its bytes are the input's own.
        if (!changed) {
            EXPECT_EQ(inOneWalk.Serialize(), c.file) << c.name;
        }
        EXPECT_EQ(inOneWalk.SectionValues("date"), oneByOne.SectionValues("date")) << c.name;
        for (ProfileDocument* document : {&oneByOne, &inOneWalk}) {
            document->Set("date", "new", "n");
            document->Set("date", "1", "changed");
            document->RemoveKey("date", "0");
        }
        EXPECT_EQ(inOneWalk.Serialize(), oneByOne.Serialize()) << c.name;
    }
}

TEST(ProfileDocument, ReplaceKeysRefusesABadNameAndChangesNothing) {
    const std::string file = "[date]\r\ncount=2\r\n0=1\r\n1=2\r\n";
    ProfileDocument document(file);
    // The second key holds '=', which Set refuses.
    const std::vector<std::pair<std::string, std::string>> entries = {{"0", "1"}, {"k=", "2"}};
    EXPECT_THROW(document.ReplaceKeys(
                     "date", [](std::string_view key) { return key == "0" || key == "1"; }, 2,
                     [&](size_t j, std::string& key, std::string& value) {
                         key = entries[j].first;
                         value = entries[j].second;
                     }),
                 Error);
    // The refusal leaves the bytes as read, although the removal of 0 and 1 alone would have
    // changed them.
    EXPECT_EQ(document.Serialize(), file);
}

// Written in pieces, or compared, the bytes are those of Serialize().
TEST(ProfileDocument, PiecesAndComparisonGiveTheSerializedBytes) {
    ProfileDocument edited("[a]\r\nk=1\n;c\r[b]\r\nx=" + std::string(300, 'x'));
    edited.Set("a", "j", std::string(100, 'v'));
    edited.Set("c", "k", "1");
    // An empty document, a header alone, lines holding only breaks, and a document with mixed
    // endings, a long value and a section added by Set. The empty one has no bytes, so no piece
    // may be sent for it.
    const ProfileDocument documents[] = {ProfileDocument(), ProfileDocument("[a]"),
                                         ProfileDocument("\r\n\n\r"), edited};
    for (const ProfileDocument& document : documents) {
        const std::string bytes = document.Serialize();
        // With pieces of 64 and more than 200 bytes, the output must come in more than two parts,
        // so the size asked for is not ignored.
        for (size_t piece : {size_t{1}, size_t{3}, size_t{64}, size_t{65536}}) {
            std::string joined;
            size_t pieces = 0;
            document.SerializeInPieces(
                [&](std::string_view part) {
                    EXPECT_FALSE(part.empty());
                    joined += part;
                    ++pieces;
                },
                piece);
            EXPECT_EQ(joined, bytes) << piece;
            if (piece == 64 && bytes.size() > 200) {
                EXPECT_GT(pieces, 2u);
            }
        }
        // The comparison must be exact: an extra byte, a missing last byte or one flipped bit in
        // the middle each fail.
        EXPECT_TRUE(document.SerializesTo(bytes));
        EXPECT_FALSE(document.SerializesTo(bytes + "x"));
        if (!bytes.empty()) {
            EXPECT_FALSE(document.SerializesTo(bytes.substr(0, bytes.size() - 1)));
            std::string other = bytes;
            other[other.size() / 2] ^= 1;
            EXPECT_FALSE(document.SerializesTo(other));
        }
    }
}

// A line too long for the place a line keeps its length in (64 MiB) is held
// another way, and reads and writes whole like any other.
TEST(ProfileDocument, ALineOfMoreThan64MiBComesBackWhole) {
    const std::string huge(64 * 1024 * 1024 + 5, 'm');
    ProfileDocument document("[a]\r\nk=" + huge + "\r\nj=1\r\n");
    EXPECT_EQ(document.Find("a", "k"), huge);
    EXPECT_EQ(document.Find("a", "j"), "1");
    // Set replaces a short line with a second over-long one, and Find reads both long values back
    // whole.
    document.Set("a", "j", huge + "n");
    EXPECT_EQ(document.Find("a", "j"), huge + "n");
    EXPECT_EQ(document.Serialize(), "[a]\r\nk=" + huge + "\r\nj=" + huge + "n\r\n");
}

TEST(ProfileDocument, CopiesAreIndependent) {
    ProfileDocument original("[a]\r\nk=1\r\n");
    // Changing a key and adding a new one through the copy must leave the original reading as
    // before.
    ProfileDocument copy = original;
    copy.Set("a", "k", "2");
    copy.Set("a", "j", "3");
    EXPECT_EQ(original.Find("a", "k"), "1");
    EXPECT_EQ(copy.Serialize(), "[a]\r\nk=2\r\nj=3\r\n");
}

}  // namespace
}  // namespace pimvesk
