/*
 * Checks the pure text helpers behind the download cache: file names made from URLs, the small
 * JSON-like file that keeps response headers, and the lifetime read from a Cache-Control value.
 * Written header text goes through a stripping step before it is read into a map, and the tests
 * follow that order. Neither an engine nor a server is needed.
 */
#include "content/DownloadCacheFiles.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/crypto/Digest.h"

namespace {

using ::testing::ElementsAre;
using ::testing::Pair;

TEST(DownloadCacheFiles, NamesFromUrls) {
    struct Case {
        std::string url;
        std::string plain;
    };
    // In these URLs a run of other characters becomes a single underscore, so "://" shrinks to
    // "_".
    const Case cases[] = {
        {"http://h.example/a.kelmo3d", "http_h_example_a_kelmo3d"},
        {"https://h/p?x=1&y=2", "https_h_p_x_1_y_2"},
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DownloadCacheFiles::GenerateFileNameFromURL(c.url), c.plain) << c.url;
        const std::string cached = DownloadCacheFiles::GenerateCacheFileNameFromURL(c.url);
        // The suffix is an underscore and 16 hex digits of the whole URL's hash, 17 bytes in all.
        // Even an empty URL gets one.
        EXPECT_EQ(cached, c.plain + "_" + platform::Digest::Sha256Hex(c.url).substr(0, 16)) << c.url;
    }

    // Two URLs with one plain name get two files.
    EXPECT_EQ(DownloadCacheFiles::GenerateFileNameFromURL("http://h/a.b"),
              DownloadCacheFiles::GenerateFileNameFromURL("http://h/a_b"));
    // The hash is taken from the URL itself, so it still differs where the plain names are equal.
    EXPECT_NE(DownloadCacheFiles::GenerateCacheFileNameFromURL("http://h/a.b"),
              DownloadCacheFiles::GenerateCacheFileNameFromURL("http://h/a_b"));

    // Long URLs are cut within 200 bytes, never inside a UTF-8 character.
    const std::string longUrl = "http://h/" + std::string(2000, 'x');
    const std::string longName = DownloadCacheFiles::GenerateCacheFileNameFromURL(longUrl);
    // 183 bytes of plain name and the 17-byte suffix.
    EXPECT_EQ(longName.size(), 200u);
    // Both names are cut to the same beginning, so only the hash keeps the two files apart.
    EXPECT_NE(longName, DownloadCacheFiles::GenerateCacheFileNameFromURL(longUrl + "y"));
    std::string wide = "http://h/";
    for (int i = 0; i < 100; ++i)
        wide += "\xC3\xA9";  // é
    const std::string wideName = DownloadCacheFiles::GenerateCacheFileNameFromURL(wide);
    EXPECT_LE(wideName.size(), 200u);
    // Takes off the 17-byte hash suffix to leave the cut plain name.
    const std::string prefix = wideName.substr(0, wideName.size() - 17);
    // Seven bytes plus whole pairs is odd, for instance 7 + 176 = 183. A character cut in half
    // would make it even.
    EXPECT_EQ(prefix.size() % 2, 1u);  // "http_h_" (7 bytes) and whole two-byte characters
}

TEST(DownloadCacheFiles, HeaderInfoPaths) {
    // An extension gives way to the suffix, but a dot in a folder name is not taken for one.
    EXPECT_EQ(DownloadCacheFiles::MakeHeaderInfoFilePath("/d/copy"), "/d/copy_headerInfo.txt");
    EXPECT_EQ(DownloadCacheFiles::MakeHeaderInfoFilePath("/d/copy.png"), "/d/copy_headerInfo.txt");
    EXPECT_EQ(DownloadCacheFiles::MakeHeaderInfoFilePath("/d.x/copy"), "/d.x/copy_headerInfo.txt");
}

TEST(DownloadCacheFiles, HeaderInfoRoundTrip) {
    DownloadHeaderMap headers;
    headers.Add("DATE", "Sun, 06 Nov 1994 08:49:37 GMT");
    headers.Add("ETAG", "\"abc\"");
    headers.Add("PATH", "C:\\x\\");
    // Cookies are left out when the headers are written, so they never reach the disk.
    headers.Add("SET-COOKIE", "session=secret");
    // Braces don't survive the way back: stripping removes them inside values too, and "{1}" is
    // read as "1".
    headers.Add("RANGE", "{1}");
    const std::string text = DownloadCacheFiles::WriteHeaderInfo(headers);
    EXPECT_EQ(text.substr(0, 40), "{\r\n\t\"DATE\":\"Sun, 06 Nov 1994 08:49:37 GM");
    // No comma may follow the last entry.
    EXPECT_TRUE(text.ends_with("\"\r\n}"));
    EXPECT_EQ(text.find("secret"), std::string::npos);

    DownloadHeaderMap read;
    // The reader expects text without the outer braces, so stripping always comes first.
    DownloadCacheFiles::ReadHeaderInfoTokens(DownloadCacheFiles::StripHeaderInfo(text), read);
    EXPECT_THAT(read.entries(),
                ElementsAre(Pair("DATE", "Sun, 06 Nov 1994 08:49:37 GMT"), Pair("ETAG", "\"abc\""),
                            Pair("PATH", "C:\\x\\"), Pair("RANGE", "1")));

    DownloadHeaderMap none;
    EXPECT_EQ(DownloadCacheFiles::WriteHeaderInfo(none), "{\r\n}");
    DownloadCacheFiles::ReadHeaderInfoTokens(DownloadCacheFiles::StripHeaderInfo("{\r\n}"), none);
    EXPECT_TRUE(none.empty());

    // A key already known keeps its value; a last key without a value and an open token drop.
    DownloadHeaderMap partial;
    partial.Add("A", "kept");
    // A is known already, and C has no value; only B is new.
    DownloadCacheFiles::ReadHeaderInfoTokens(R"("A":"new","B":"2","C")", partial);
    DownloadCacheFiles::ReadHeaderInfoTokens(R"("D":"unterminated)", partial);
    EXPECT_THAT(partial.entries(), ElementsAre(Pair("A", "kept"), Pair("B", "2")));
}

TEST(DownloadCacheFiles, CacheControlLifetimes) {
    struct Case {
        const char* value;
        // -1 stands for no usable lifetime.
        std::int64_t seconds;
    };
    // Directives are read from left to right and the last one that decides wins: no-store after
    // max-age cancels it, while max-age=60 after no-store gives 60. Spaces around name and number
    // don't matter. 99999999999 is beyond a 32-bit integer and counts as unusable.
    const Case cases[] = {
        {"public, max-age=3600", 3600},
        {"max-age=3600, no-cache", -1},
        {"max-age=3600, private, no-store", -1},
        {"no-store, max-age=60", 60},
        {"max-age=0", -1},
        {"max-age=ten", -1},
        {" max-age = 120 ", 120},
        {"maxage=3600", -1},
        {"max-age=1=2", -1},
        {"private", -1},
        {"", -1},
        {"max-age=99999999999", -1},
        {"max-age= -5", -5},  // kept as it stands: below 1 second, so stale all the same
    };
    for (const Case& c : cases)
        EXPECT_EQ(DownloadCacheFiles::ParseCacheControlSeconds(c.value), c.seconds) << c.value;
}

}  // namespace
