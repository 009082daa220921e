/*
 * Counts the live textures, shaders, sound clips, meshes and materials, groups those that look the
 * same into entries and renders the result as text. CreateSnapshot walks the object census for
 * each kind, merges assets into entries and sorts them by weight; SaveSnapshot keeps such a result
 * in a numbered slot. GetDiffWithSavedSnapshot takes a fresh one, pairs its entries with the saved
 * ones and returns a Snapshot whose counts are signed changes, which the same ToString prints in
 * diff form. The templates are defined here, so explicit instantiations make them available to
 * other sources.
 */
#include "diagnostics/debug/AssetLogger.h"

#include <algorithm>

#include "foundation/collections/CollectionExtensions.h"
#include "foundation/extensions/GeneralExtensions.h"
#include "foundation/utilities/Utils.h"
#include "platform/core/Errors.h"
#include "platform/core/ObjectCensus.h"
#include "platform/reflect/ValueType.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/Shader.h"
#include "platform/render/Texture.h"
#include "platform/scene/SceneObject.h"
#include "platform/text/NumberText.h"
#include "platform/text/TextUnits.h"

namespace {

constexpr const char* kLineEnd = "\n";

std::string Decimal(std::int64_t n) {
    return platform::ToText(n);
}

std::string MemText(std::int64_t bytes) {
    return Utils::MemSizeToString(bytes, "0.0", 2);
}

// The width is captured by value, so the formatter may outlive this call.
AssetLogger::TextFormatter PadLeftTo(std::size_t width) {
    return [width](const std::string& text) { return platform::PadLeft(text, width); };
}

// One text builder for every rendering, so that a report reuses its memory.
std::string& TextBuilder() {
    // A rendering must clear it first, and two must not build at the same time, since both would
    // write into this one string.
    static std::string builder;
    return builder;
}

}  // namespace

// ---------------------------------------------------------------- entries, shared

template <class TAssetType>
AssetLogger::AssetInfo<TAssetType>& AssetLogger::AssetInfo<TAssetType>::Init(const TAssetType& asset) {
    _name = asset.name();
    // The size of the first asset stands for the whole group: later members raise _count alone,
    // and totals multiply the two.
    _memSize = asset.RuntimeMemorySize();
    // Starts at 1 because the asset passed in is the group's first member.
    _count = 1;
    return *this;
}

template <class TAssetType>
int AssetLogger::AssetInfo<TAssetType>::CompareTo(const AssetInfo& other) const {
    // The order is descending: the heavier entry returns -1 and sorts first. Weights of 10 with
    // count 3 and 20 with count 1 compare as 30 to 20, so the first leads. In a diff, negative
    // counts give negative products and sink to the end.
    const float mine = SizeForComparison() * static_cast<float>(_count);
    const float theirs = other.SizeForComparison() * static_cast<float>(other._count);
    return theirs < mine ? -1 : (mine < theirs ? 1 : 0);
}

template <class TAssetType>
std::string AssetLogger::AssetInfo<TAssetType>::NameString() const {
    // The placeholder exists in the text only; comparisons use the raw, possibly empty name.
    return "name: " + (_name.empty() ? std::string("[no name]") : _name);
}

template <class TAssetType>
std::string AssetLogger::AssetInfo<TAssetType>::GetCountString(bool asDiff) const {
    // The " x" is added before padding, so 12 becomes "12 x" and then " 12 x". The diff form is
    // one column wider to leave room for the sign: " +12 x".
    return GetNumberString(
        _count, [](std::int64_t n) { return Decimal(n) + " x"; }, PadLeftTo(asDiff ? 6 : 5), asDiff);
}

template <class TAssetType>
std::string AssetLogger::AssetInfo<TAssetType>::GetMemSizeString() const {
    // This is the size of one asset even in a diff, where only the count is a change.
    return platform::PadLeft(MemText(_memSize), 9);
}

// Copies the shared fields into an entry that the caller has already created as its concrete kind,
// so nothing is sliced off. The GetClone methods call it and then add their own fields where they
// have some.
template <class TAssetType>
void AssetLogger::AssetInfo<TAssetType>::ProcessGetClone(AssetInfo& clone) const {
    clone._name = _name;
    clone._memSize = _memSize;
    clone._count = _count;
}

// These must stand after the member definitions above, since a class instantiation covers only
// members already defined at that point. A new asset kind needs a line here as well.
template class AssetLogger::AssetInfo<platform::Texture>;
template class AssetLogger::AssetInfo<platform::Shader>;
template class AssetLogger::AssetInfo<platform::SoundClip>;
template class AssetLogger::AssetInfo<platform::Mesh>;
template class AssetLogger::AssetInfo<platform::Material>;

// ---------------------------------------------------------------- entry kinds

AssetLogger::AssetInfo_Texture& AssetLogger::AssetInfo_Texture::Init(const platform::Texture& asset) {
    // The qualified call is needed because this Init hides the base one; it fills the name, the
    // size and the starting count.
    AssetInfo::Init(asset);
    // Type and format are copied into strings of the entry's own, so a saved snapshot can still be
    // read after the texture is gone.
    _type = std::string(asset.kindName());
    _width = asset.width();
    _height = asset.height();
    _format = std::string(asset.formatName());
    return *this;
}

// Defines which textures share an entry: separate textures that agree in size, type, format and
// name are counted as one line. The memory size is not compared.
bool AssetLogger::AssetInfo_Texture::DoesAssetBelong(const platform::Texture& asset) const {
    return asset.width() == _width && asset.height() == _height && asset.kindName() == _type &&
           asset.formatName() == _format && asset.name() == _name;
}

// The entry-to-entry counterpart of DoesAssetBelong. Both must compare the same fields, or a diff
// would pair entries differently from the way assets were grouped. An entry of another kind fails
// the cast and does not match.
bool AssetLogger::AssetInfo_Texture::Matches(const AssetInfo& other) const {
    const auto* o = dynamic_cast<const AssetInfo_Texture*>(&other);
    return o && o->_width == _width && o->_height == _height && o->_type == _type && o->_format == _format &&
           o->_name == _name;
}

// Copies field by field into a fresh entry, so a field added to the class must be added here too,
// or diffs would show its default value.
AssetLogger::AssetInfo_Texture AssetLogger::AssetInfo_Texture::GetClone() const {
    AssetInfo_Texture clone;
    ProcessGetClone(clone);
    clone._type = _type;
    clone._width = _width;
    clone._height = _height;
    clone._format = _format;
    return clone;
}

// The paddings form fixed columns, meeting at the asterisk: 512 by 64 prints as " 512*64  ".
std::string AssetLogger::AssetInfo_Texture::ToString(bool asDiff) const {
    return GetCountString(asDiff) + " " + GetMemSizeString() + " " + platform::PadRight(_type, 14) + " " +
           platform::PadLeft(Decimal(_width), 4) + "*" + platform::PadRight(Decimal(_height), 4) +
           " format: " + platform::PadRight(_format, 14) + " " + NameString();
}

// The name is the whole identity, so shaders of the same name fall into one entry.
bool AssetLogger::AssetInfo_Shader::DoesAssetBelong(const platform::Shader& asset) const {
    return asset.name() == _name;
}

bool AssetLogger::AssetInfo_Shader::Matches(const AssetInfo& other) const {
    const auto* o = dynamic_cast<const AssetInfo_Shader*>(&other);
    return o && o->_name == _name;
}

AssetLogger::AssetInfo_Shader AssetLogger::AssetInfo_Shader::GetClone() const {
    AssetInfo_Shader clone;
    ProcessGetClone(clone);
    return clone;
}

std::string AssetLogger::AssetInfo_Shader::ToString(bool asDiff) const {
    return GetCountString(asDiff) + " " + GetMemSizeString() + " " + NameString();
}

// The load type is recorded for display and is not part of the identity below, so an entry shows
// that of its first clip.
AssetLogger::AssetInfo_AudioClip& AssetLogger::AssetInfo_AudioClip::Init(const platform::SoundClip& asset) {
    AssetInfo::Init(asset);
    _length = asset.length();
    _channels = asset.channels();
    _loadType = asset.loadType();
    return *this;
}

bool AssetLogger::AssetInfo_AudioClip::DoesAssetBelong(const platform::SoundClip& asset) const {
    // Exact comparison of the length works because the stored value is a plain copy, with no
    // arithmetic in between.
    return asset.length() == _length && asset.channels() == _channels && asset.name() == _name;
}

bool AssetLogger::AssetInfo_AudioClip::Matches(const AssetInfo& other) const {
    const auto* o = dynamic_cast<const AssetInfo_AudioClip*>(&other);
    return o && o->_length == _length && o->_channels == _channels && o->_name == _name;
}

AssetLogger::AssetInfo_AudioClip AssetLogger::AssetInfo_AudioClip::GetClone() const {
    AssetInfo_AudioClip clone;
    ProcessGetClone(clone);
    clone._length = _length;
    clone._channels = _channels;
    clone._loadType = _loadType;
    return clone;
}

std::string AssetLogger::AssetInfo_AudioClip::ToString(bool asDiff) const {
    // The reflection data is keyed by integer value, hence the cast before the name is looked up.
    const std::string loadType(
        platform::EnumTraits<platform::SoundLoadType>::Info().NameOf(static_cast<std::int64_t>(_loadType)));
    return GetCountString(asDiff) + " " + GetMemSizeString() +
           " length: " + platform::PadRight(platform::FormatNumber(_length, "0.##"), 6) +
           " channels: " + Decimal(_channels) + " loadType: " + platform::PadRight(loadType, 18) + " " +
           NameString();
}

AssetLogger::AssetInfo_Mesh& AssetLogger::AssetInfo_Mesh::Init(const platform::Mesh& asset) {
    AssetInfo::Init(asset);
    // Narrowed to int here and again in DoesAssetBelong, so both sides of that comparison have
    // gone through the same conversion.
    _vertexCount = static_cast<int>(asset.vertexCount());
    _subMeshCount = asset.subMeshCount();
    return *this;
}

bool AssetLogger::AssetInfo_Mesh::DoesAssetBelong(const platform::Mesh& asset) const {
    return asset.name() == _name && static_cast<int>(asset.vertexCount()) == _vertexCount &&
           asset.subMeshCount() == _subMeshCount;
}

// Pairs on the geometry counts as well as the name: a mesh whose vertex count changed between
// snapshots shows as one entry lost and one gained.
bool AssetLogger::AssetInfo_Mesh::Matches(const AssetInfo& other) const {
    const auto* o = dynamic_cast<const AssetInfo_Mesh*>(&other);
    return o && o->_name == _name && o->_vertexCount == _vertexCount && o->_subMeshCount == _subMeshCount;
}

AssetLogger::AssetInfo_Mesh AssetLogger::AssetInfo_Mesh::GetClone() const {
    AssetInfo_Mesh clone;
    ProcessGetClone(clone);
    clone._vertexCount = _vertexCount;
    clone._subMeshCount = _subMeshCount;
    return clone;
}

std::string AssetLogger::AssetInfo_Mesh::ToString(bool asDiff) const {
    return GetCountString(asDiff) + " " + GetMemSizeString() +
           " vertexCount: " + platform::PadRight(Decimal(_vertexCount), 5) +
           " subMeshCount: " + platform::PadRight(Decimal(_subMeshCount), 4) + " " + NameString();
}

AssetLogger::AssetInfo_Material& AssetLogger::AssetInfo_Material::Init(const platform::Material& asset) {
    AssetInfo::Init(asset);
    // Only the shader's name is kept, which is enough to group and print the material.
    _shader = asset.shaderName();
    _passCount = asset.passCount();
    return *this;
}

// Materials of the same name but with another shader or pass count get entries of their own.
bool AssetLogger::AssetInfo_Material::DoesAssetBelong(const platform::Material& asset) const {
    return asset.name() == _name && asset.passCount() == _passCount && asset.shaderName() == _shader;
}

bool AssetLogger::AssetInfo_Material::Matches(const AssetInfo& other) const {
    const auto* o = dynamic_cast<const AssetInfo_Material*>(&other);
    return o && o->_name == _name && o->_passCount == _passCount && o->_shader == _shader;
}

AssetLogger::AssetInfo_Material AssetLogger::AssetInfo_Material::GetClone() const {
    AssetInfo_Material clone;
    ProcessGetClone(clone);
    clone._shader = _shader;
    clone._passCount = _passCount;
    return clone;
}

// The name is padded here because the shader follows it. The 50 columns include the "name: "
// prefix, so 44 characters of name fit before the shader column shifts.
std::string AssetLogger::AssetInfo_Material::ToString(bool asDiff) const {
    return GetCountString(asDiff) + " " + GetMemSizeString() +
           " passCount: " + platform::PadRight(Decimal(_passCount), 2) + " " +
           platform::PadRight(NameString(), 50) + " shader: " + _shader;
}

// ---------------------------------------------------------------- workers

namespace {
template <class TInfo>
void SortInfos(std::vector<TInfo>& infos) {
    // Stable, so entries of equal weight keep the order in which they were collected. The "< 0"
    // test makes the comparison strict, as the sort requires.
    std::stable_sort(infos.begin(), infos.end(),
                     [](const TInfo& a, const TInfo& b) { return a.CompareTo(b) < 0; });
}
}  // namespace

// Raises the count of the first entry that fits and stops. False tells the caller to open a new
// entry, which keeps identities unique in the list.
template <class TAssetType, class TInfo>
bool AssetLogger::TryAddAssetToAssetInfo(const TAssetType& asset, std::vector<TInfo>& infos) {
    for (TInfo& info : infos) {
        if (info.DoesAssetBelong(asset)) {
            ++info._count;
            return true;
        }
    }
    return false;
}

// Each live asset either joins an entry or starts one: three textures of which two look alike give
// counts of 2 and 1. The search is linear, so the cost grows with assets times entries.
template <class TAssetType, class TInfo>
std::vector<TInfo> AssetLogger::GetAssetInfos() {
    std::vector<TInfo> infos;
    for (const platform::Ref<TAssetType>& asset : platform::ObjectCensus::FindAll<TAssetType>()) {
        if (!TryAddAssetToAssetInfo(*asset, infos)) {
            TInfo info;
            info.Init(*asset);
            infos.push_back(std::move(info));
        }
    }
    // Sorting waits until counting is over, because the weight depends on the final count.
    SortInfos(infos);
    return infos;
}

// The result points into infos and is valid only while that vector stays unchanged; null means
// that no entry matches.
template <class TInfo>
const TInfo* AssetLogger::GetAssetInfoThatMatches(const TInfo& info, const std::vector<TInfo>& infos) {
    for (const TInfo& candidate : infos) {
        if (candidate.Matches(info))
            return &candidate;
    }
    return nullptr;
}

// Two passes: the old entries yield changes and losses, the new ones yield additions. Old A x3, B
// x1 against new A x5, C x2 gives A +2, B -1 and C +2.
template <class TInfo>
std::vector<TInfo> AssetLogger::GetDifference(const std::vector<TInfo>& oldInfos,
                                              const std::vector<TInfo>& newInfos) {
    std::vector<TInfo> diff;
    for (const TInfo& old : oldInfos) {
        const TInfo* now = GetAssetInfoThatMatches(old, newInfos);
        // A vanished entry counts as 0 now, so its change is minus its whole old count.
        const std::int32_t newCount = now ? now->_count : 0;
        // Equal counts are skipped, so unchanged entries do not appear in a diff.
        if (newCount != old._count) {
            // Cloned from the old entry so that its count can be overwritten without touching the
            // saved snapshot; the size shown is therefore the old one.
            TInfo change = old.GetClone();
            change._count = newCount - old._count;
            diff.push_back(std::move(change));
        }
    }
    for (const TInfo& now : newInfos) {
        // Entries with an old partner were settled in the first pass. A new one starts from 0, so
        // its full count already is its change.
        if (!GetAssetInfoThatMatches(now, oldInfos))
            diff.push_back(now.GetClone());
    }
    SortInfos(diff);
    return diff;
}

// Other sources see only declarations of these member templates, so each kind must be instantiated
// here for them to link. One use of the macro covers the collecting, matching, diffing and total
// functions of a kind.
#define KELMO_ASSET_LOGGER_KIND(Asset, Info)                                                        \
    template std::vector<AssetLogger::Info> AssetLogger::GetAssetInfos<Asset, AssetLogger::Info>(); \
    template bool AssetLogger::TryAddAssetToAssetInfo<Asset, AssetLogger::Info>(                    \
        const Asset&, std::vector<AssetLogger::Info>&);                                             \
    template std::vector<AssetLogger::Info> AssetLogger::GetDifference<AssetLogger::Info>(          \
        const std::vector<AssetLogger::Info>&, const std::vector<AssetLogger::Info>&);              \
    template const AssetLogger::Info* AssetLogger::GetAssetInfoThatMatches<AssetLogger::Info>(      \
        const AssetLogger::Info&, const std::vector<AssetLogger::Info>&);                           \
    template std::int64_t AssetLogger::Snapshot::GetTotalAssets<AssetLogger::Info>(                 \
        const std::vector<AssetLogger::Info>&);                                                     \
    template std::int64_t AssetLogger::Snapshot::GetTotalAssetsMemory<AssetLogger::Info>(           \
        const std::vector<AssetLogger::Info>&);

// ---------------------------------------------------------------- numbers

std::string AssetLogger::DontFormatNumber(std::int64_t number) {
    return Decimal(number);
}

// Turns the number into text first and lays that text out second. Either formatter may be empty,
// as in the summaries, and is then replaced by a default.
std::string AssetLogger::GetNumberString(std::int64_t number, const NumberFormatter& numberFormatter,
                                         const TextFormatter& textFormatter, bool asDiff) {
    // The conditional yields a temporary, which the const reference keeps alive until the function
    // ends.
    const NumberFormatter& f = numberFormatter ? numberFormatter : NumberFormatter(&DontFormatNumber);
    const TextFormatter& p = textFormatter ? textFormatter : TextFormatter(&DontFormatString);
    if (asDiff)
        return FormatNumberAsDiff(number, f, p);
    return p(f(number));
}

std::string AssetLogger::FormatNumberAsDiff(std::int64_t number, const NumberFormatter& numberFormatter,
                                            const TextFormatter& textFormatter) {
    const NumberFormatter& f = numberFormatter ? numberFormatter : NumberFormatter(&DontFormatNumber);
    const TextFormatter& p = textFormatter ? textFormatter : TextFormatter(&DontFormatString);
    const char* prefix = number > 0 ? "+" : (number < 0 ? "" : "\u00B1");
    // Growth is red, shrinkage white and no change grey.
    const platform::Color colour = number > 0
                                       ? platform::Color::red()
                                       : (number < 0 ? platform::Color::white() : platform::Color::grey());
    // Padding is applied inside the colour tags, to the prefixed number. Outside them the tag
    // characters would count towards the width and the columns would not line up.
    return "<color=" + Extensions::ToRGBHash(colour) + ">" + p(prefix + f(number)) + "</color>";
}

// ---------------------------------------------------------------- snapshots

template <class TInfo>
std::int64_t AssetLogger::Snapshot::GetTotalAssets(const std::vector<TInfo>& infos) {
    // Counts entries by their members, not the entries themselves. On a diff the sum is the net
    // change: +2 and -2 give 0.
    std::int64_t total = 0;
    for (const TInfo& info : infos)
        total += info._count;
    return total;
}

template <class TInfo>
std::int64_t AssetLogger::Snapshot::GetTotalAssetsMemory(const std::vector<TInfo>& infos) {
    // Weights each entry's single size by its count. In a diff, 100 bytes with count -3 contribute
    // -300.
    std::int64_t total = 0;
    for (const TInfo& info : infos)
        total += info._memSize * info._count;
    return total;
}

// Placed after the last template that the macro names, the two totals above.
KELMO_ASSET_LOGGER_KIND(platform::Texture, AssetInfo_Texture)
KELMO_ASSET_LOGGER_KIND(platform::Shader, AssetInfo_Shader)
KELMO_ASSET_LOGGER_KIND(platform::SoundClip, AssetInfo_AudioClip)
KELMO_ASSET_LOGGER_KIND(platform::Mesh, AssetInfo_Mesh)
KELMO_ASSET_LOGGER_KIND(platform::Material, AssetInfo_Material)

namespace {
template <class TInfo>
void AppendSummary(std::string& sb, const std::vector<TInfo>& infos, bool asDiff) {
    // The colon is part of the 12 columns, so the figures start at the same place for the
    // different kinds.
    sb += platform::PadRight(std::string(TInfo::kReportName) + ":", 12);
    sb += " ";
    sb += AssetLogger::GetNumberString(AssetLogger::Snapshot::GetTotalAssets(infos), {},
                                       PadLeftTo(asDiff ? 6 : 5), asDiff);
    sb += " (";
    // Memory keeps its width of 9 in both forms, whereas the count before it widens for the sign.
    sb += AssetLogger::GetNumberString(AssetLogger::Snapshot::GetTotalAssetsMemory(infos), &MemText,
                                       PadLeftTo(9), asDiff);
    sb += ")";
    sb += kLineEnd;
}

// For figures that come as a bare count, without entries from which a memory total could be
// summed.
void AppendCountSummary(std::string& sb, const char* name, std::int64_t count, bool asDiff) {
    sb += platform::PadRight(std::string(name) + ":", 12);
    sb += " ";
    sb += AssetLogger::GetNumberString(count, {}, PadLeftTo(asDiff ? 6 : 5), asDiff);
    sb += kLineEnd;
}

template <class TInfo>
void AppendEntries(std::string& sb, const std::vector<TInfo>& infos, bool asDiff) {
    // The heading is written even when the list is empty, so the report keeps its sections.
    sb += "---------------------------- ";
    sb += TInfo::kReportName;
    sb += " ----------------------------";
    sb += kLineEnd;
    sb += kLineEnd;
    for (const TInfo& info : infos) {
        sb += info.ToString(asDiff);
        sb += kLineEnd;
    }
    sb += kLineEnd;
    sb += kLineEnd;
}
}  // namespace

std::string AssetLogger::Snapshot::ToString(bool asDiff) const {
    std::string& sb = TextBuilder();
    // The builder still holds the previous report.
    sb.clear();
    AppendSummary(sb, _textureInfos, asDiff);
    AppendSummary(sb, _shaderInfos, asDiff);
    AppendSummary(sb, _audioInfos, asDiff);
    AppendSummary(sb, _meshInfos, asDiff);
    AppendSummary(sb, _materialInfos, asDiff);
    AppendCountSummary(sb, "SceneObject", _totalSceneObjects, asDiff);
    // This figure comes from the census of all objects, not from adding up the lines above, so it
    // can differ from their sum.
    AppendCountSummary(sb, "All", _totalAssets, asDiff);
    sb += kLineEnd;
    // The sections follow the order of the summary lines.
    AppendEntries(sb, _textureInfos, asDiff);
    AppendEntries(sb, _shaderInfos, asDiff);
    AppendEntries(sb, _audioInfos, asDiff);
    AppendEntries(sb, _meshInfos, asDiff);
    AppendEntries(sb, _materialInfos, asDiff);
    // sb refers to the static builder, so this copies the text out and leaves the buffer for the
    // next report.
    return sb;
}

// The lists hold values read from the assets at this moment, so later changes to an asset do not
// alter the snapshot.
AssetLogger::Snapshot AssetLogger::CreateSnapshot() {
    Snapshot snapshot;
    snapshot._timeStamp = platform::DateTime::Now();
    snapshot._textureInfos = GetAssetInfos<platform::Texture, AssetInfo_Texture>();
    snapshot._shaderInfos = GetAssetInfos<platform::Shader, AssetInfo_Shader>();
    snapshot._audioInfos = GetAssetInfos<platform::SoundClip, AssetInfo_AudioClip>();
    snapshot._meshInfos = GetAssetInfos<platform::Mesh, AssetInfo_Mesh>();
    snapshot._materialInfos = GetAssetInfos<platform::Material, AssetInfo_Material>();
    snapshot._pTotalSceneObjects(
        static_cast<std::int32_t>(platform::ObjectCensus::Count(platform::SceneObject::StaticType())));
    // Counts objects of the other types too, beyond the five kinds listed in entries.
    snapshot._pTotalAssets(static_cast<std::int32_t>(platform::ObjectCensus::CountAll()));
    return snapshot;
}

void AssetLogger::SaveSnapshot(int index) {
    if (index < 0)
        throw platform::ArgumentOutOfRangeError("index");
    // Grows the list far enough for the index: saving at 3 needs four slots, and those not saved
    // to stay empty. Saving to a used slot replaces its snapshot.
    CollectionExtensions::SetCountAtLeast(&_savedSnapshots, index + 1);
    _savedSnapshots[static_cast<std::size_t>(index)] = CreateSnapshot();
}

// Null covers a negative index, one past the end and a slot not yet filled. The pointer leads into
// the saved list, so a later SaveSnapshot may overwrite or move what it points to.
const AssetLogger::Snapshot* AssetLogger::GetSavedSnapshot(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= _savedSnapshots.size())
        return nullptr;
    const std::optional<Snapshot>& slot = _savedSnapshots[static_cast<std::size_t>(index)];
    return slot ? &*slot : nullptr;
}

std::optional<AssetLogger::Snapshot> AssetLogger::GetDiffWithSavedSnapshot(int savedSnapshotIndex) {
    // The pointer stays good through this method, since taking the fresh snapshot does not touch
    // the saved list.
    const Snapshot* saved = GetSavedSnapshot(savedSnapshotIndex);
    if (!saved)
        return std::nullopt;
    const Snapshot now = CreateSnapshot();
    Snapshot diff;
    // The diff carries the time of the newer side.
    diff._timeStamp = now._timeStamp;
    diff._textureInfos = GetDifference(saved->_textureInfos, now._textureInfos);
    diff._shaderInfos = GetDifference(saved->_shaderInfos, now._shaderInfos);
    diff._audioInfos = GetDifference(saved->_audioInfos, now._audioInfos);
    diff._meshInfos = GetDifference(saved->_meshInfos, now._meshInfos);
    diff._materialInfos = GetDifference(saved->_materialInfos, now._materialInfos);
    // New minus old, the same direction as the entries: 120 now against 100 saved gives 20.
    diff._pTotalSceneObjects(now._pTotalSceneObjects() - saved->_pTotalSceneObjects());
    diff._pTotalAssets(now._pTotalAssets() - saved->_pTotalAssets());
    return diff;
}
