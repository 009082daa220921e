/*
 * Checks a builder that assembles a URL part by part, and a texture holder that takes its texture
 * from an assignment or from a resource path. The builder tests are tables of calls: one compares
 * the finished text and the part it ends in, the other makes calls that don't fit the current last
 * part and requires an error with the text unchanged. The texture test writes a real PNG into a
 * temporary package, so the path lookup runs through the engine's resource loading.
 */
#include "content/UrlBuilder.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "content/ResourceLoadedTexture.h"
#include "platform/core/Errors.h"
#include "tests/support/EngineHarness.h"
#include "tests/support/ImageBytes.h"
#include "tests/support/TempFolder.h"

#include <filesystem>
#include <fstream>

namespace {

using VeskaEngine::UrlBuilder;
using EPart = UrlBuilder::EPart;

TEST(UrlBuilder, BuildsPartsInOrder) {
    struct Case {
        const char* name;
        std::function<void(UrlBuilder&)> build;
        const char* url;
        EPart last;
    };
    // The rows pin the separators. A path gets a leading slash if it lacks one ("docks/north") but
    // no second one ("/x"), and straight after a scheme it gives "file:/tmp". Escaping turns "a&b"
    // into "a%26b", so the ampersand can't be read as the start of another pair. An empty user and
    // an absent one both leave out the "@". Port -1 is omitted, while port 0 is written.
    const Case cases[] = {
        {"all parts",
         [](UrlBuilder& b) {
             b.AppendScheme("https")
                 .AppendAuthority("sea.example", std::string("captain"), 8080)
                 .AppendPath("docks/north");
             b.AppendQuery("a", "1").AppendQuery("b", "2");
         },
         "https://captain@sea.example:8080/docks/north?a=1&b=2", EPart::QUERY},
        {"escaped query", [](UrlBuilder& b) { b.SetUrl("http://h/p").AppendQuery("k y", "a&b"); },
         "http://h/p?k%20y=a%26b", EPart::QUERY},
        {"unescaped query", [](UrlBuilder& b) { b.SetUrl("http://h/p").AppendQuery("k y", "a&b", false); },
         "http://h/p?k y=a&b", EPart::QUERY},
        {"path after a host given whole", [](UrlBuilder& b) { b.SetUrl("http://host").AppendPath("/x"); },
         "http://host/x", EPart::PATH},
        {"path after a scheme", [](UrlBuilder& b) { b.AppendScheme("file").AppendPath("tmp"); }, "file:/tmp",
         EPart::PATH},
        {"no port, no user",
         [](UrlBuilder& b) { b.AppendScheme("http").AppendAuthority("h", std::string(), -1); }, "http://h",
         EPart::AUTH},
        {"port 0", [](UrlBuilder& b) { b.AppendScheme("http").AppendAuthority("h", std::nullopt, 0); },
         "http://h:0", EPart::AUTH},
    };
    for (const Case& c : cases) {
        UrlBuilder builder;
        c.build(builder);
        EXPECT_EQ(builder.ToString(), c.url) << c.name;
        // The last part decides which call may follow, so it has to be right as well as the text.
        // For rows that begin with SetUrl it is first worked out from the given URL.
        EXPECT_EQ(builder._pLastPart(), c.last) << c.name;
    }
}

TEST(UrlBuilder, RefusedCallsThrowAndLeaveTheBuffer) {
    struct Case {
        const char* name;
        const char* start;
        std::function<void(UrlBuilder&)> call;
        const char* message;  // empty: another error than InvalidOperationError
    };
    // The expected message names the part the URL already ends in, not the part that was refused.
    // A path on an empty builder fails as well, with NULL as the last part.
    const Case cases[] = {
        {"query after authority", "http://h", [](UrlBuilder& b) { b.AppendQuery("a", "1"); },
         "Invalid call. _lastPart = AUTH"},
        {"scheme after authority", "http://h", [](UrlBuilder& b) { b.AppendScheme("ftp"); },
         "Invalid call. _lastPart = AUTH"},
        {"authority after path", "http://h/p", [](UrlBuilder& b) { b.AppendAuthority("x"); },
         "Invalid call. _lastPart = PATH"},
        {"path after query", "http://h/p?a=1", [](UrlBuilder& b) { b.AppendPath("q"); },
         "Invalid call. _lastPart = QUERY"},
        {"path first", "", [](UrlBuilder& b) { b.AppendPath("q"); }, "Invalid call. _lastPart = NULL"},
    };
    for (const Case& c : cases) {
        UrlBuilder builder(c.start);
        // Caught by hand, because the message is compared too. An exception of another type leaves
        // the loop and fails the test.
        try {
            c.call(builder);
            ADD_FAILURE() << c.name << ": no error";
        } catch (const platform::InvalidOperationError& e) {
            EXPECT_STREQ(e.what(), c.message) << c.name;
        }
        EXPECT_EQ(builder.ToString(), c.start) << c.name;
    }

    UrlBuilder builder("http://h");
    // A path would be allowed after this authority, so it is the empty text that is refused, and
    // with a different error type from a call out of order.
    EXPECT_THROW(builder.AppendPath(""), platform::IndexOutOfRangeError);
    EXPECT_EQ(builder.ToString(), "http://h");
    // The message carries the index of the misplaced slash: 0 in "/abs", 1 in "a/b".
    for (const char* url : {"/abs", "a/b"}) {
        try {
            builder.SetUrl(url);
            ADD_FAILURE() << url;
        } catch (const platform::ArgumentError& e) {
            EXPECT_EQ(std::string(e.what()),
                      std::string("Invalid slash placement: ") + (url[0] == '/' ? "0" : "1"));
        }
        EXPECT_EQ(builder.ToString(), "http://h");
    }
    // One colon is enough to make a scheme, even without slashes. Text with no separator has no
    // recognised part.
    EXPECT_EQ(UrlBuilder::GetLastPart("mailto:x"), EPart::SCHEME);
    EXPECT_EQ(UrlBuilder::GetLastPart("plain"), EPart::NULL_);
}

TEST(ResourceLoadedTexture, AssignedTextureWinsOverThePath) {
    // Declared before the harness and so destroyed after it, which keeps the folder there for as
    // long as the engine runs.
    kelmo::test::TempFolder package;
    std::filesystem::create_directories(package.path() + "/resources/icons");
    std::ofstream(package.path() + "/resources/icons/Coin.png", std::ios::binary)
        << kelmo::test::MakePng(4, 2, platform::ColorBytes(250, 200, 0, 255));
    platform::EngineConfig config = kelmo::test::EngineHarness::DefaultConfig();
    config.appPackageDir = package.path();
    kelmo::test::EngineHarness h(config);

    VeskaEngine::ResourceLoadedTexture none;
    EXPECT_FALSE(none._pIsValid());
    EXPECT_FALSE(none._pTexture());

    // The path is relative to the package's resources folder and leaves out the ".png" ending.
    VeskaEngine::ResourceLoadedTexture byPath{"icons/Coin", {}};
    EXPECT_TRUE(byPath._pIsValid());
    ASSERT_TRUE(byPath._pTexture());
    EXPECT_EQ(byPath._pTexture()->width(), 4);
    EXPECT_EQ(byPath.ToString(), "icons/Coin");

    VeskaEngine::ResourceLoadedTexture missing{"icons/None", {}};
    // Valid means that a path or texture was given, not that loading works, so callers still have
    // to check the texture.
    EXPECT_TRUE(missing._pIsValid());
    EXPECT_FALSE(missing._pTexture());
    // Followed literally, this path leads back to the existing Coin.png. The empty result
    // therefore shows that the path was refused, not that a file was absent.
    VeskaEngine::ResourceLoadedTexture escaping{"../resources/icons/Coin", {}};
    EXPECT_FALSE(escaping._pTexture());

    const platform::Ref<platform::Texture> assigned = platform::Texture::Create(1, 1);
    // The path would load a texture 4 wide, so a mix-up with the assigned 1 by 1 texture can't go
    // unnoticed. The text form follows the same precedence.
    VeskaEngine::ResourceLoadedTexture both{"icons/Coin", assigned};
    EXPECT_EQ(both._pTexture(), assigned);
    EXPECT_EQ(both.ToString(), assigned->ToString());
}

}  // namespace
