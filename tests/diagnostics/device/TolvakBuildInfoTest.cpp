/*
 * Checks how a text of KEY=value lines becomes the build record and what readers get when a key is
 * missing, empty or malformed. The record is shared static state: the first accessor call loads it
 * from the package resource, or Initialize fills it from text and replaces what was there.
 * Accessors, GetVar, GetDefine and GetLanguages all read that one record, so a case has to set up
 * its package or text before its first read. Width and height differ, since their first result is
 * kept even when the record changes.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "diagnostics/device/TolvakBuildInfo.h"
#include "platform/device/Screen.h"
#include "tests/support/EngineHarness.h"
#include "tests/support/TempFolder.h"

using testing::ElementsAre;
using testing::IsEmpty;

// Each case runs in its own process, so the record starts uninitialised in every one.

TEST(TolvakBuildInfo, WithoutTheResourceEveryAccessorGivesItsDefault) {
    // The package folder is empty, so the lookup finds no resource. It is declared before the
    // harness so that it is destroyed after it.
    kelmo::test::TempFolder package("kelmo-buildinfo-");
    platform::EngineConfig config = kelmo::test::EngineHarness::DefaultConfig();
    config.appPackageDir = package.path();
    kelmo::test::EngineHarness h(config);
    // Width and height have no fixed default but fall back to the screen, so the size is set
    // before they are read.
    platform::Screen::SetResolution(720, 1280);

    EXPECT_EQ(TolvakBuildInfo::_pBundleVersion(), "0");
    EXPECT_EQ(TolvakBuildInfo::_pAppName(), "QAMBIX");
    EXPECT_EQ(TolvakBuildInfo::_pProject(), "QAMBIX");
    EXPECT_EQ(TolvakBuildInfo::_pProjectCode(), "QAMBIX");
    EXPECT_EQ(TolvakBuildInfo::_pTitle(), "Project Title");
    EXPECT_EQ(TolvakBuildInfo::_pPlatform(), "Web");
    EXPECT_EQ(TolvakBuildInfo::_pBuildDate(), "1985-08-26 01:20:00");
    EXPECT_EQ(TolvakBuildInfo::_pBuildId(), "Internal");
    EXPECT_EQ(TolvakBuildInfo::_pBambooVersion(), "0");
    EXPECT_EQ(TolvakBuildInfo::_pVersion(), "0");
    EXPECT_EQ(TolvakBuildInfo::_pColour(), "#000");
    EXPECT_EQ(TolvakBuildInfo::_pBundleId(), "");
    EXPECT_EQ(TolvakBuildInfo::_pCertificate(), "");
    EXPECT_EQ(TolvakBuildInfo::_pDefines(), "");
    EXPECT_EQ(TolvakBuildInfo::_pDeviceCapabilities(), "");
    EXPECT_EQ(TolvakBuildInfo::_pOsVersion(), "");
    EXPECT_EQ(TolvakBuildInfo::_pExportFormat(), "");
    EXPECT_FALSE(TolvakBuildInfo::_pSplitApk());
    EXPECT_FALSE(TolvakBuildInfo::_pWantAab());
    EXPECT_THAT(TolvakBuildInfo::_pLanguages(), IsEmpty());
    EXPECT_EQ(TolvakBuildInfo::_pWidth(), 720);
    EXPECT_EQ(TolvakBuildInfo::_pHeight(), 1280);
    // The accessors above have initialised the record, so GetData now holds an empty text, not the
    // missing value it gives before initialisation.
    EXPECT_EQ(TolvakBuildInfo::GetData(), "");
}

TEST(TolvakBuildInfo, ReadsTheShippedResourceOnFirstUse) {
    kelmo::test::EngineHarness h;
    // This has to come before any accessor, because the first accessor call loads the resource.
    EXPECT_FALSE(TolvakBuildInfo::GetData().has_value()) << "GetData does not initialise the record";
    const std::string version = TolvakBuildInfo::_pBundleVersion();
    EXPECT_NE(version, "0");
    EXPECT_FALSE(version.empty());

    // Binary mode keeps line endings as they are in the file, so the comparison with GetData is
    // byte for byte on each platform.
    std::ifstream file(kelmo::test::EngineHarness::SourcePath("assets/resources/BuildInfo"),
                       std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_EQ(TolvakBuildInfo::GetData(), text);
    EXPECT_NE(text.find("BUNDLE_VERSION=" + version), std::string::npos);
}

TEST(TolvakBuildInfo, ReadsTheFixturePackage) {
    kelmo::test::EngineHarness h(kelmo::test::EngineHarness::FixtureConfig());
    EXPECT_EQ(TolvakBuildInfo::_pBundleVersion(), "1.2.3");
    EXPECT_EQ(TolvakBuildInfo::GetVar("BUILD", "-"), "42");
}

TEST(TolvakBuildInfo, FirstOccurrenceWinsAndEmptyValuesFallBack) {
    // CRLF ends a line just as LF does, so the first version is "1.4" without a trailing CR. The
    // later 2.0 is ignored, and the empty TITLE counts as not set.
    TolvakBuildInfo::Initialize("BUNDLE_VERSION=1.4\r\nBUNDLE_VERSION=2.0\nTITLE=");
    EXPECT_EQ(TolvakBuildInfo::_pBundleVersion(), "1.4");
    EXPECT_EQ(TolvakBuildInfo::_pTitle(), "Project Title");
}

TEST(TolvakBuildInfo, LineAndSignRules) {
    struct Case {
        const char* text;
        const char* key;
        const char* expected;
    };
    // A line is cut at every equals sign and the second piece is the value: "DEFINES=A=1 B" gives
    // "DEFINES", "A" and "1 B", so the value is "A". Nothing is trimmed on either side of the
    // sign.
    const Case cases[] = {
        {"DEFINES=A=1 B", "DEFINES", "A"},          // pieces after the second are dropped
        {"VERSION=3\r", "VERSION", "3\r"},          // a lone CR stays in the value
        {"A=x\rB=y", "A", "x\rB"},                  // a lone CR does not end a line
        {"APP_NAME = Game", "APP_NAME", "-"},       // blanks belong to the key
        {"APP_NAME = Game", "APP_NAME ", " Game"},  // ... and to the value
        {"\n\nKEY=v\n", "KEY", "v"},                // empty lines are entries of their own
        {"KEY", "KEY", "-"},                        // no sign: empty value
        {"key=v", "KEY", "-"},                      // keys compare case-sensitively
    };
    for (const Case& c : cases) {
        TolvakBuildInfo::Initialize(c.text);
        // The fallback "-" is no value in the table, so getting it back shows that the key was not
        // found or had an empty value.
        EXPECT_EQ(TolvakBuildInfo::GetVar(c.key, "-"), c.expected) << c.text;
    }
}

TEST(TolvakBuildInfo, InitializeReplacesTheRecordAndLoadsNothingAfterwards) {
    kelmo::test::EngineHarness h;
    TolvakBuildInfo::Initialize("BUNDLE_VERSION=9");
    // Without an argument Initialize loads only if there is no record yet, so the text set above
    // stays. An explicit empty text, as below, does replace the record and brings the defaults
    // back.
    TolvakBuildInfo::Initialize();
    EXPECT_EQ(TolvakBuildInfo::_pBundleVersion(), "9");
    EXPECT_EQ(TolvakBuildInfo::GetData(), "BUNDLE_VERSION=9");
    TolvakBuildInfo::Initialize("");
    EXPECT_EQ(TolvakBuildInfo::_pBundleVersion(), "0");
}

TEST(TolvakBuildInfo, Defines) {
    // Splitting at single blanks gives "DEBUG", "LEVEL_3", an empty piece and "X_LEVEL_9".
    // GetDefine takes the first piece that contains the key anywhere and drops as many leading
    // characters as the key is long: "LEVEL_" has six, which leaves "3" of "LEVEL_3".
    TolvakBuildInfo::Initialize("DEFINES=DEBUG LEVEL_3  X_LEVEL_9");
    EXPECT_EQ(TolvakBuildInfo::GetDefine("LEVEL_", "none"), "3");
    EXPECT_EQ(TolvakBuildInfo::GetDefine("DEB", "none"), "UG");
    // The key sits at the end of "X_LEVEL_9", yet the two characters dropped are the leading "X_".
    EXPECT_EQ(TolvakBuildInfo::GetDefine("_9", "none"), "LEVEL_9") << "the cut counts from the piece's start";
    EXPECT_EQ(TolvakBuildInfo::GetDefine("MISSING", "none"), "none");
    // The empty piece between the two blanks contains the empty key.
    TolvakBuildInfo::Initialize("DEFINES=");
    EXPECT_EQ(TolvakBuildInfo::GetDefine("", "none"), "");
    EXPECT_EQ(TolvakBuildInfo::GetDefine("A", "none"), "none");
}

TEST(TolvakBuildInfo, Languages) {
    TolvakBuildInfo::Initialize("LANGS=en|fr");
    EXPECT_THAT(TolvakBuildInfo::_pLanguages(), ElementsAre("en", "fr"));
    EXPECT_THAT(TolvakBuildInfo::GetLanguages("de"), ElementsAre("en", "fr"));
    // Splitting at the bar keeps empty entries and blanks, so callers get the pieces untrimmed.
    TolvakBuildInfo::Initialize("LANGS=en|| fr ");
    EXPECT_THAT(TolvakBuildInfo::_pLanguages(), ElementsAre("en", "", " fr "));
    TolvakBuildInfo::Initialize("LANGS=");
    EXPECT_THAT(TolvakBuildInfo::_pLanguages(), IsEmpty());
    // For an empty value the plain accessor gives an empty list, while GetLanguages gives a list
    // holding just the fallback.
    EXPECT_THAT(TolvakBuildInfo::GetLanguages("de"), ElementsAre("de"));
}

TEST(TolvakBuildInfo, BooleanAndFormatFlags) {
    struct Case {
        const char* text;
        bool splitApk;
        bool aab;
        bool bitcode;
    };
    // The split flag ignores case and surrounding blanks but accepts only the word true, so "1"
    // and "yes" are false. The export format ignores case too but is not trimmed, which is why "
    // aab" does not match.
    const Case cases[] = {
        {"SPLIT_APK= True ", true, false, false},      {"SPLIT_APK=1", false, false, false},
        {"SPLIT_APK=yes", false, false, false},        {"EXPORT_FORMAT=AAB", false, true, false},
        {"EXPORT_FORMAT=BitCode", false, false, true}, {"EXPORT_FORMAT= aab", false, false, false},
    };
    for (const Case& c : cases) {
        TolvakBuildInfo::Initialize(c.text);
        EXPECT_EQ(TolvakBuildInfo::_pSplitApk(), c.splitApk) << c.text;
        EXPECT_EQ(TolvakBuildInfo::_pWantAab(), c.aab) << c.text;
        EXPECT_EQ(TolvakBuildInfo::_pWantBitcode(), c.bitcode) << c.text;
    }
}

TEST(TolvakBuildInfo, WidthIsReadOnceAndKept) {
    platform::Screen::SetResolution(1440, 2560);
    // "abc" does not parse, so the height comes from the screen, 2560, while the width comes from
    // the record.
    TolvakBuildInfo::Initialize("WIDTH=640\nHEIGHT=abc");
    EXPECT_EQ(TolvakBuildInfo::_pWidth(), 640);
    EXPECT_EQ(TolvakBuildInfo::_pHeight(), 2560);
    // Both sources change here, yet the reads below still give 640 and 2560: a height taken from
    // the screen is kept just like a width taken from the record.
    TolvakBuildInfo::Initialize("WIDTH=320\nHEIGHT=100");
    platform::Screen::SetResolution(800, 600);
    EXPECT_EQ(TolvakBuildInfo::_pWidth(), 640);
    EXPECT_EQ(TolvakBuildInfo::_pHeight(), 2560);
}

TEST(TolvakBuildInfo, WidthAcceptsWhiteSpaceAndSign) {
    // The blanks and the plus sign around 800 are accepted. 99999999999 exceeds the 32-bit maximum
    // of 2147483647, so the height falls back to the screen's 1920.
    TolvakBuildInfo::Initialize("WIDTH= +800 \nHEIGHT=99999999999");
    platform::Screen::SetResolution(1080, 1920);
    EXPECT_EQ(TolvakBuildInfo::_pWidth(), 800);
    EXPECT_EQ(TolvakBuildInfo::_pHeight(), 1920) << "a value beyond 32 bits does not parse";
}
