#pragma once
// Utils: a byte count as readable text, identifiers made safe for use in keys, a field name
// turned into a label, and a texture of one colour. Characters are counted and replaced as
// UTF-16 code units; letter classes are ASCII.

#include <array>
#include <cstdint>
#include <regex>
#include <string>
#include <string_view>

#include "platform/core/Ref.h"
#include "platform/math/Color.h"
#include "platform/render/Texture.h"

class Utils {
public:
    Utils() = delete;

    static const std::array<std::string, 5> _fileSizeSuffixes;

    struct MakeSafeIDStrVars {
        /// Matches every character outside a–z, A–Z, 0–9 and "_"; built once, at first use.
        static const std::regex& _invalidCharRegex();
    };

    /// The size in the largest suffix (B, KB, MB, GB, TB) that keeps the number at least 1 (TB
    /// at most), formatted with `numberFormat`, a blank and the suffix, padded on the right
    /// with blanks to `minSuffixLength`: 1536 gives "1.5 KB", −2048 "-2.0 KB". The size goes
    /// through a 32-bit float first. Every 64-bit value is accepted, the smallest included.
    static std::string MemSizeToString(std::int64_t bytes, std::string_view numberFormat = "0.0",
                                       int minSuffixLength = 0);
    /// Every character outside a–z, A–Z, 0–9 and "_" replaced by "_" ("a-b c" gives "a_b_c").
    static std::string MakeSafeIDStr(std::string_view unsafeIDStr);
    /// A label of words from a field name: leading underscores dropped, a new word at each
    /// upper-case letter that starts a lower-case run or follows a lower-case letter (never
    /// next to an underscore), each word's first letter upper-cased, words joined by blanks
    /// ("_myFieldName" gives "My Field Name", "URLPath" "URL Path").
    static std::string FormatLikeInspectorVariable(std::string_view fieldName);
    /// A new texture of width × height pixels of `colour`, with the pixels applied.
    static platform::Ref<platform::Texture> GetSolidTexture(platform::Color colour, int width = 1,
                                                            int height = 1);
};

/// Queries of the Windows-store platform; this build never runs there.
class UwpUtils {
public:
    UwpUtils() = delete;
    static constexpr std::string_view PRODUCT_CODE = "KELDRO";
    static constexpr std::string_view EXE_NAME = "KELDRO.exe";
    static constexpr std::string_view LOG_TAG = "[UwpUtils] ";
    static bool _pIsDeviceMobile() { return false; }
    static bool _pIsDeviceDesktop() { return false; }
};

/// Marks a designer field as shown but not editable in the authoring editor.
class ReadOnlyAttribute {
public:
    ReadOnlyAttribute() = default;
};
