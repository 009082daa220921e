#pragma once
// AssetLogger: snapshots of what the engine holds in memory — textures, shaders, sound clips,
// meshes and materials, and the counts of scene objects and of all engine objects — rendered as
// a fixed-width text report, kept in numbered slots, and compared with the present as coloured
// differences. The debug menu's asset-report page is its caller.
//
// Grouping: equal assets (per kind, see each entry) form one entry whose count is the number of
// them and whose memory is that of the first; entries are sorted by size × count, largest first
// (clips by length × count). Memory figures are the engine's estimates (ObjectCensus.h). Text is
// padded by UTF-16 units and numbers go through platform/text. Snapshots are never changed after
// they are made; saved slots live for the process.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/sound/SoundClip.h"
#include "platform/text/DateTime.h"

namespace platform {
class Material;
class Mesh;
class Shader;
class Texture;
}  // namespace platform

class AssetLogger {
public:
    /// Writes a number as text (decimal digits by default).
    using NumberFormatter = std::function<std::string(std::int64_t)>;
    /// Pads or otherwise shapes a number's text (unchanged by default).
    using TextFormatter = std::function<std::string(const std::string&)>;

    /// One report entry: a group of equal assets of one kind.
    template <class TAssetType>
    class AssetInfo {
    public:
        virtual ~AssetInfo() = default;

        std::string _name;
        /// The memory of the group's first asset.
        std::int64_t _memSize = 0;
        /// The number of equal assets; in a difference, the change in that number.
        std::int32_t _count = 1;

        /// Fills the entry from its first asset.
        virtual AssetInfo& Init(const TAssetType& asset);
        /// True when `asset` is equal to the assets of this entry.
        virtual bool DoesAssetBelong(const TAssetType& asset) const = 0;
        /// True when `other` is an entry of the same kind describing equal assets.
        virtual bool Matches(const AssetInfo& other) const = 0;
        /// Negative when this entry sorts first (the larger size × count).
        virtual int CompareTo(const AssetInfo& other) const;
        /// The entry's line of the report.
        virtual std::string ToString(bool asDiff) const = 0;
        virtual float SizeForComparison() const { return static_cast<float>(_memSize); }
        std::string ToString() const { return ToString(false); }

        /// "name: " and the name, or "[no name]".
        std::string NameString() const;
        /// The count and memory pieces that begin every line.
        std::string GetCountString(bool asDiff) const;
        std::string GetMemSizeString() const;

    protected:
        /// Copies the fields every entry has into a clone.
        void ProcessGetClone(AssetInfo& clone) const;
    };

    class AssetInfo_Texture final : public AssetInfo<platform::Texture> {
    public:
        static constexpr const char* kReportName = "Texture";
        std::string _type;
        int _width = 0;
        int _height = 0;
        std::string _format;

        AssetInfo_Texture& Init(const platform::Texture& asset) override;
        bool DoesAssetBelong(const platform::Texture& asset) const override;
        bool Matches(const AssetInfo& other) const override;
        AssetInfo_Texture GetClone() const;
        std::string ToString(bool asDiff) const override;
    };

    class AssetInfo_Shader final : public AssetInfo<platform::Shader> {
    public:
        static constexpr const char* kReportName = "Shader";
        bool DoesAssetBelong(const platform::Shader& asset) const override;
        bool Matches(const AssetInfo& other) const override;
        AssetInfo_Shader GetClone() const;
        std::string ToString(bool asDiff) const override;
    };

    class AssetInfo_AudioClip final : public AssetInfo<platform::SoundClip> {
    public:
        static constexpr const char* kReportName = "AudioClip";
        float _length = 0.0f;
        int _channels = 0;
        platform::SoundLoadType _loadType = platform::SoundLoadType::DecodedOnLoad;

        AssetInfo_AudioClip& Init(const platform::SoundClip& asset) override;
        bool DoesAssetBelong(const platform::SoundClip& asset) const override;
        bool Matches(const AssetInfo& other) const override;
        AssetInfo_AudioClip GetClone() const;
        std::string ToString(bool asDiff) const override;
        float SizeForComparison() const override { return _length; }
    };

    class AssetInfo_Mesh final : public AssetInfo<platform::Mesh> {
    public:
        static constexpr const char* kReportName = "Mesh";
        int _vertexCount = 0;
        int _subMeshCount = 0;

        AssetInfo_Mesh& Init(const platform::Mesh& asset) override;
        bool DoesAssetBelong(const platform::Mesh& asset) const override;
        bool Matches(const AssetInfo& other) const override;
        AssetInfo_Mesh GetClone() const;
        std::string ToString(bool asDiff) const override;
    };

    class AssetInfo_Material final : public AssetInfo<platform::Material> {
    public:
        static constexpr const char* kReportName = "Material";
        std::string _shader;
        int _passCount = 0;

        AssetInfo_Material& Init(const platform::Material& asset) override;
        bool DoesAssetBelong(const platform::Material& asset) const override;
        bool Matches(const AssetInfo& other) const override;
        AssetInfo_Material GetClone() const;
        std::string ToString(bool asDiff) const override;
    };

    class Snapshot {
    public:
        platform::DateTime _timeStamp;
        std::vector<AssetInfo_Texture> _textureInfos;
        std::vector<AssetInfo_Shader> _shaderInfos;
        std::vector<AssetInfo_AudioClip> _audioInfos;
        std::vector<AssetInfo_Mesh> _meshInfos;
        std::vector<AssetInfo_Material> _materialInfos;

        std::int32_t _pTotalSceneObjects() const { return _totalSceneObjects; }
        void _pTotalSceneObjects(std::int32_t value) { _totalSceneObjects = value; }
        std::int32_t _pTotalAssets() const { return _totalAssets; }
        void _pTotalAssets(std::int32_t value) { _totalAssets = value; }

        /// The report; a difference is rendered with `asDiff` true.
        std::string ToString(bool asDiff) const;
        std::string ToString() const { return ToString(false); }

        /// The sum of the entries' counts.
        template <class TInfo>
        static std::int64_t GetTotalAssets(const std::vector<TInfo>& infos);
        /// The sum of memory × count.
        template <class TInfo>
        static std::int64_t GetTotalAssetsMemory(const std::vector<TInfo>& infos);

    private:
        std::int32_t _totalSceneObjects = 0;
        std::int32_t _totalAssets = 0;
    };

    /// A snapshot of the present.
    static Snapshot CreateSnapshot();
    /// Stores a new snapshot in slot `index`, adding empty slots up to it. A negative index throws
    /// ArgumentOutOfRangeError ("index") and stores nothing.
    static void SaveSnapshot(int index);
    /// The snapshot in that slot; null for a negative index, one past the list or an empty slot.
    /// Valid until the slot is saved into again.
    static const Snapshot* GetSavedSnapshot(int index);
    /// The difference from the saved snapshot to a new one; none when the slot holds none.
    static std::optional<Snapshot> GetDiffWithSavedSnapshot(int savedSnapshotIndex);

    /// The sorted entries of every loaded asset of a kind.
    template <class TAssetType, class TInfo>
    static std::vector<TInfo> GetAssetInfos();
    /// Adds `asset` to the first entry it belongs to; false when it belongs to none.
    template <class TAssetType, class TInfo>
    static bool TryAddAssetToAssetInfo(const TAssetType& asset, std::vector<TInfo>& infos);
    /// The entries of change from `oldInfos` to `newInfos`, sorted.
    template <class TInfo>
    static std::vector<TInfo> GetDifference(const std::vector<TInfo>& oldInfos,
                                            const std::vector<TInfo>& newInfos);
    /// The first entry of `infos` that matches `info`, or null.
    template <class TInfo>
    static const TInfo* GetAssetInfoThatMatches(const TInfo& info, const std::vector<TInfo>& infos);

    static std::string GetNumberString(std::int64_t number, const NumberFormatter& numberFormatter,
                                       const TextFormatter& textFormatter, bool asDiff);
    /// "+" for a gain, "±" for none (a loss has its own minus sign), then the padded text,
    /// coloured red, grey or white.
    static std::string FormatNumberAsDiff(std::int64_t number, const NumberFormatter& numberFormatter,
                                          const TextFormatter& textFormatter);
    static std::string DontFormatNumber(std::int64_t number);
    static std::string DontFormatString(const std::string& text) { return text; }

private:
    static inline std::vector<std::optional<Snapshot>> _savedSnapshots;
};
