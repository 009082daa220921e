#pragma once
// TolvakBuildInfo: the build-information record, read once, on first use, from the text
// resource "BuildInfo" (KEY=VALUE lines) that the build places among the loadable resources.
// Every accessor answers one key, or its fixed default when the key is missing or its value is
// empty. Nothing is logged and nothing fails: without the resource (or without a running
// engine to load it from) the record is empty and every accessor gives its default.
//
// Text format: lines end at CR LF or at a lone LF (a lone CR stays in its line); every line,
// empty ones included, is one entry; a line is cut at every "=": the first piece is the key,
// the second the value (empty without "="), further pieces are dropped. Nothing is trimmed.
// Keys compare exactly; the first occurrence of a key wins.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class TolvakBuildInfo {
public:
    TolvakBuildInfo() = delete;

    /// Replaces the record with the entries of `data`; the cached width and height stay.
    static void Initialize(const std::string& data);
    /// Loads the record from the "BuildInfo" resource unless it was already initialised.
    static void Initialize();

    /// The value of `key`, or `defaultValue` when the key is missing or its value empty.
    static std::string GetVar(std::string_view key, const std::string& defaultValue);
    /// From the blank-separated `DEFINES`: the first piece containing `partialKey`, without its
    /// first `partialKey`-length characters ("LEVEL_3" with "LEVEL_" gives "3"); else the default.
    static std::string GetDefine(std::string_view partialKey, const std::string& defaultValue);
    /// The whole text the record was last initialised from; none before that (this does not
    /// initialise the record).
    static std::optional<std::string> GetData();
    /// `_pLanguages` when not empty, else just `defaultLang`.
    static std::vector<std::string> GetLanguages(const std::string& defaultLang);

    static std::string _pAppName() { return GetVar("APP_NAME", "QAMBIX"); }
    /// The continuous-integration build number.
    static std::string _pBambooVersion() { return GetVar("BAMBOO_VERSION", "0"); }
    static std::string _pBuildDate() { return GetVar("BUILD_DATE", "1985-08-26 01:20:00"); }
    static std::string _pBuildId() { return GetVar("BUILD_ID", "Internal"); }
    static std::string _pBundleId() { return GetVar("BUNDLE_ID", ""); }
    /// The application's version text.
    static std::string _pBundleVersion() { return GetVar("BUNDLE_VERSION", "0"); }
    static std::string _pCertificate() { return GetVar("CERTIFICATE", ""); }
    static std::string _pDefines() { return GetVar("DEFINES", ""); }
    static std::string _pDeviceCapabilities() { return GetVar("DEVICE_CAPS", ""); }
    static std::string _pOsVersion() { return GetVar("OS_VERSION", ""); }
    static std::string _pPlatform() { return GetVar("PLATFORM", "Web"); }
    static std::string _pProjectCode() { return GetVar("PROJECT_CODE", "QAMBIX"); }
    static std::string _pProject() { return GetVar("PROJECT", "QAMBIX"); }
    static std::string _pTitle() { return GetVar("TITLE", "Project Title"); }
    static std::string _pVersion() { return GetVar("VERSION", "0"); }
    static std::string _pColour() { return GetVar("COLOR", "#000"); }
    static std::string _pExportFormat() { return GetVar("EXPORT_FORMAT", ""); }
    /// True only when `SPLIT_APK` parses as the boolean true.
    static bool _pSplitApk();
    /// The lower-cased export format is "aab" / "bitcode".
    static bool _pWantAab();
    static bool _pWantBitcode();
    /// `LANGS` cut at every "|" (pieces untrimmed, empty ones kept); none for an empty value.
    static std::vector<std::string> _pLanguages();
    /// `WIDTH` / `HEIGHT` as an integer, else the current screen size; read once, then cached
    /// for the life of the process.
    static std::int32_t _pWidth();
    static std::int32_t _pHeight();

private:
    static std::int32_t ReadDimension(std::int32_t& cache, std::string_view key, int screenSize);

    static std::optional<std::vector<std::string>> keys;
    static std::vector<std::string> values;
    static std::optional<std::string> data;
    static std::int32_t _width;
    static std::int32_t _height;
};
