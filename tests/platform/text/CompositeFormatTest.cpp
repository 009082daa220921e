/*
 * Checks the text Format builds from numbered items with alignments and format strings, and the
 * FormatError it throws when the text is malformed or an item has no argument.
 */
#include <gtest/gtest.h>

#include "platform/core/Errors.h"
#include "platform/text/CompositeFormat.h"

namespace {

using platform::Format;

TEST(CompositeFormat, FillsItemsWithFormatsAndAlignment) {
    EXPECT_EQ(Format("{0:0}d ", 3), "3d ");
    EXPECT_EQ(Format("{0:0}h ", -2), "-2h ");
    EXPECT_EQ(Format("{0} [{1}]", 7, "Quit"), "7 [Quit]");
    EXPECT_EQ(Format("{0}", 12.0), "12");
    EXPECT_EQ(Format("{0}", 12.5f), "12.5");
    EXPECT_EQ(Format("{0}{1}{2}{3}", "1d ", "2h ", "", ""), "1d 2h ");
    EXPECT_EQ(Format("[{0}] ", std::string("Tag")), "[Tag] ");
    // The double nearest 1.005 lies just below it, yet the result is 1.01: the value is rounded as
    // the decimal 1.005.
    EXPECT_EQ(Format("{0:F2}ms", 1.005), "1.01ms");
    EXPECT_EQ(Format("{1}{0}", 'a' == 'a', nullptr), "True");
    EXPECT_EQ(Format("{0,5}|{1,-4}|", 42, "ab"), "   42|ab  |");
    // Three characters in five UTF-8 bytes already fill the width of 3, so no padding is added.
    EXPECT_EQ(Format("{0,3}", "\xC3\xA9t\xC3\xA9"), "\xC3\xA9t\xC3\xA9");
    EXPECT_EQ(Format("{{{0}}}", 1), "{1}");
    EXPECT_EQ(Format("{0:#,##0}", 1234567), "1,234,567");
}

TEST(CompositeFormat, FormatsDatesAndSpans) {
    const platform::DateTime when(2024, 3, 9, 14, 5, 7);
    EXPECT_EQ(Format("asset_report_{0:dd-MM-yy_HH.mm.ss}.txt", when), "asset_report_09-03-24_14.05.07.txt");
    EXPECT_EQ(Format("{0}", when), "03/09/2024 14:05:07");
    EXPECT_EQ(Format("{0}", platform::TimeSpan::FromSeconds(90)), "00:01:30");
}

TEST(CompositeFormat, MalformedTextOrMissingArgumentThrows) {
    const char* malformed[] = {"{", "}", "{0", "{a}", "{0:F2", "{0,}", "{0,x}", "x}y"};
    for (const char* text : malformed) {
        EXPECT_THROW(Format(text, 1), platform::FormatError) << text;
    }
    // Well-formed text, but the only argument is item 0.
    EXPECT_THROW(Format("{1}", 1), platform::FormatError);
}

}  // namespace
