// The components that drop detail at low fidelity, over a small tree:
//   Root (renderer: stone)
//   ├── A (renderer: wood)
//   │   └── A1, inactive (renderer: stone)
//   ├── B, inactive (renderer: metal)
//   └── C (no renderer)

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "diagnostics/device/DeactivateOnLowFidelity.h"
#include "diagnostics/device/FidelityFacade.h"
#include "diagnostics/device/LowFidelityMaterialLookUp.h"
#include "diagnostics/device/LowFidelityMaterialSwap.h"
#include "diagnostics/device/SwapObjectOnLowFidelity.h"
#include "platform/content/DataAsset.h"
#include "platform/device/SystemInfo.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "platform/scene/SceneObject.h"
#include "runtime/startup/VeskaDataAssetReference.h"
#include "tests/support/EngineHarness.h"

using namespace platform;
using testing::ElementsAre;

namespace {

// Holds the materials, the object tree and the helpers that place what the components look for.
// The components act when they wake, so a test places the switch and the look-up first, builds the
// inactive tree, adds its components and activates Root last. Anything placed after the activation
// would come too late for them.
class LowFidelityComponents : public testing::Test {
protected:
    void SetUp() override {
        stone = Material::Create("Stone");
        wood = Material::Create("Wood");
        metal = Material::Create("Metal");
        cheap = Material::Create("Cheap");
        stoneLoFi = Material::Create("StoneLoFi");
        woodLoFi = Material::Create("WoodLoFi");
    }

    // The fidelity switch over a weak (or strong) device.
    void PlaceSwitch(bool weak) {
        // A strong device needs no facts of its own, since the harness's default already counts as
        // strong.
        if (weak) {
            SystemFacts facts = SystemInfo::facts();
            facts.processorCount = 1;
            facts.systemMemoryMB = 256;
            facts.graphicsMemoryMB = 64;
            SystemInfo::SetFacts(facts);
        }
        // The tests never start the facade's job; the components get their answer without it.
        SceneObject::Create("Fidelity")->AddComponent<FidelityFacade>();
    }

    // The project's lookup table, listed in the scene's data-asset reference.
    void PlaceLookUp(std::vector<std::pair<Ref<Material>, Ref<Material>>> rows) {
        auto lookUp = DataAsset::Create<LowFidelityMaterialLookUp>();
        for (auto& [normal, loFi] : rows) {
            LowFidelityMaterialLookUp::Row row;
            row._normalMaterial = normal;
            row._loFiMaterial = loFi;
            lookUp->_rows.push_back(row);
        }
        // Listing the asset in a reference component is what makes it available as the singleton
        // instance. An asset that was only created would not be found by the swap.
        SceneObject::Create("References")
            ->AddComponent<VeskaDataAssetReference>(
                [&](VeskaDataAssetReference& r) { r._dataAssets = {Ref<DataAsset>(lookUp)}; });
    }

    // Builds the tree inactive, so that the component under test wakes on its activation.
    void BuildTree() {
        root = SceneObject::Create("Root");
        root->SetActive(false);
        auto withRenderer = [](const Ref<SceneObject>& object, const Ref<Material>& material) {
            object->AddComponent<MeshRenderer>()->SetSharedMaterial(material);
        };
        withRenderer(root, stone);
        a = SceneObject::Create("A", Ref<Transform>(&root->transform()));
        withRenderer(a, wood);
        a1 = SceneObject::Create("A1", Ref<Transform>(&a->transform()));
        withRenderer(a1, stone);
        // A1 and B are switched off themselves, not just through Root, so they stay inactive when
        // Root is activated. That lets the tests check that inactive children are reached.
        a1->SetActive(false);
        b = SceneObject::Create("B", Ref<Transform>(&root->transform()));
        withRenderer(b, metal);
        b->SetActive(false);
        // C gets no renderer, which leaves it free to carry the components that some tests add.
        c = SceneObject::Create("C", Ref<Transform>(&root->transform()));
    }

    // The materials of Root, A, A1 and B.
    std::vector<std::string> Materials() const {
        std::vector<std::string> names;
        // C is left out because the renderer found is used without a null check.
        for (const auto& object : {root, a, a1, b}) {
            const auto material = object->FindComponent<Renderer>()->sharedMaterial();
            names.push_back(material ? material->name() : "<none>");
        }
        return names;
    }

    // The two materials select the mode: without loFi the replacement comes from the look-up
    // table, and without specific every material is a candidate. The helper ends by activating
    // Root, which wakes the components added earlier as well, so call it last.
    void AddSwap(const Ref<Material>& loFi, const Ref<Material>& specific, bool affectChildren) {
        root->AddComponent<LowFidelityMaterialSwap>([&](LowFidelityMaterialSwap& s) {
            s._lowFiMaterial = loFi;
            s._specificNormalMaterial = specific;
            s._affectChildren = affectChildren;
        });
        root->SetActive(true);
    }

    // Declared before the references, so it is built before them and outlives them when the
    // fixture is destroyed.
    kelmo::test::EngineHarness h;
    Ref<Material> stone, wood, metal, cheap, stoneLoFi, woodLoFi;
    Ref<SceneObject> root, a, a1, b, c;
};

TEST_F(LowFidelityComponents, OnAStrongDeviceNothingChanges) {
    PlaceSwitch(false);
    PlaceLookUp({{stone, stoneLoFi}, {wood, woodLoFi}});
    BuildTree();
    // Despite its name this component starts enabled; it is the one that would be disabled if the
    // device were weak.
    auto disabled = c->AddComponent<LowFidelityMaterialSwap>();
    root->AddComponent<DeactivateOnLowFidelity>(
        [&](DeactivateOnLowFidelity& d) { d._components = {Ref<Component>(disabled)}; });
    a->AddComponent<DeactivateOnLowFidelity>();
    // If this acted, C would vanish and B would appear, which the last two checks would notice.
    root->AddComponent<SwapObjectOnLowFidelity>([&](SwapObjectOnLowFidelity& s) {
        s.originalObject = c;
        s.lowFiObject = b;
    });
    // The look-up mode over the whole tree, with rows for stone and wood, so an unwanted swap
    // would show in three of the four names.
    AddSwap(Ref<Material>(), Ref<Material>(), true);
    EXPECT_THAT(Materials(), ElementsAre("Stone", "Wood", "Stone", "Metal"));
    EXPECT_TRUE(disabled->enabled());
    EXPECT_TRUE(a->activeSelf());
    EXPECT_TRUE(c->activeSelf());
    EXPECT_FALSE(b->activeSelf());
}

// The four swap functions, each over the whole subtree (inactive children included) and over
// the own object only.
TEST_F(LowFidelityComponents, EachSwapModeChangesExactlyItsRenderers) {
    // The flags loFi and specific say whether a material is passed at all: Cheap as the
    // replacement, Stone as the only material to replace.
    struct Case {
        const char* what;
        bool loFi, specific, affectChildren;
        std::vector<std::string> expected;
    };
    // Names are in the order Root, A, A1, B. With Stone as the specific material over the subtree,
    // Root and A1 change while A and B keep theirs. With affectChildren off only Root can change,
    // whichever mode is used.
    const std::vector<Case> cases = {
        {"default, subtree", true, false, true, {"Cheap", "Cheap", "Cheap", "Cheap"}},
        {"default, own object", true, false, false, {"Cheap", "Wood", "Stone", "Metal"}},
        {"specific, subtree", true, true, true, {"Cheap", "Wood", "Cheap", "Metal"}},
        {"look-up, subtree", false, false, true, {"StoneLoFi", "WoodLoFi", "StoneLoFi", "Metal"}},
        {"look-up, own object", false, false, false, {"StoneLoFi", "Wood", "Stone", "Metal"}},
        {"specific look-up, subtree", false, true, true, {"StoneLoFi", "Wood", "StoneLoFi", "Metal"}},
    };
    PlaceSwitch(true);
    PlaceLookUp({{stone, stoneLoFi}, {wood, woodLoFi}});  // metal has no row: it keeps its own
    // Inside the loop c is the case and hides the fixture's object of the same name, which
    // BuildTree still sets.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The swap changes the renderers for good, so each case needs a new tree with the original
        // materials; the switch and the look-up are shared.
        BuildTree();
        AddSwap(c.loFi ? cheap : Ref<Material>(), c.specific ? stone : Ref<Material>(), c.affectChildren);
        EXPECT_EQ(Materials(), c.expected);
        // Swapping the material of an inactive child must not activate it.
        EXPECT_FALSE(a1->activeSelf());
        h.engine().DestroyNow(Ref<Object>(root));
    }
}

TEST_F(LowFidelityComponents, WithoutALookUpAssetTheLookUpModesChangeNothing) {
    PlaceSwitch(true);
    BuildTree();
    // With both materials null the swap depends on the table alone; finding none, it must keep the
    // materials and not clear them.
    AddSwap(Ref<Material>(), Ref<Material>(), true);
    EXPECT_THAT(Materials(), ElementsAre("Stone", "Wood", "Stone", "Metal"));
}

TEST_F(LowFidelityComponents, TheLookUpAnswersTheFirstRowOfAMaterialAndWarnsAboutLaterOnes) {
    auto lookUp = DataAsset::Create<LowFidelityMaterialLookUp>();
    // Row 1 has no normal material and row 3 repeats Stone with another replacement; both are
    // there to be ignored by the look-up.
    lookUp->_rows = {{stone, stoneLoFi}, {Ref<Material>(), cheap}, {wood, woodLoFi}, {stone, cheap}};
    // Before the map is built the rows are searched in order.
    EXPECT_EQ(lookUp->GetLowFidelityMaterial(stone), stoneLoFi);
    EXPECT_EQ(lookUp->GetLowFidelityMaterial(metal), Ref<Material>());
    // A null material gets null back, although row 1 pairs a null with Cheap.
    EXPECT_EQ(lookUp->GetLowFidelityMaterial(Ref<Material>()), Ref<Material>());

    SceneObject::Create("References")->AddComponent<VeskaDataAssetReference>([&](VeskaDataAssetReference& r) {
        r._dataAssets = {Ref<DataAsset>(lookUp)};
    });
    // An assertion that ends the test, because the checks after it are about the state of the
    // asset once it serves as the instance.
    ASSERT_EQ(VeskaDataAssetSingleton<LowFidelityMaterialLookUp>::_pInstance(), lookUp) << h.log().Dump();
    // Rows are counted from zero, so the second Stone, fourth in the list, is row 3.
    EXPECT_TRUE(h.log().Contains(LogType::Warning,
                                 "[LowFidelityMaterialLookUp] Row 3 names the material 'Stone' again"))
        << h.log().Dump();
    // The map must give the same answers as the search did: the first row wins, so the later one
    // must not overwrite it with Cheap.
    EXPECT_EQ(lookUp->GetLowFidelityMaterial(stone), stoneLoFi);
    EXPECT_EQ(lookUp->GetLowFidelityMaterial(wood), woodLoFi);
    EXPECT_EQ(lookUp->GetLowFidelityMaterial(metal), Ref<Material>());
    EXPECT_EQ(lookUp->GetLowFidelityMaterial(Ref<Material>()), Ref<Material>());
}

TEST_F(LowFidelityComponents, DeactivateTurnsOffItsObjectOrOnlyTheListedComponents) {
    PlaceSwitch(true);
    BuildTree();
    // The listed components are disabled (an empty slot is skipped); the object stays active.
    auto first = c->AddComponent<MeshRenderer>();
    auto second = c->AddComponent<LowFidelityMaterialSwap>();
    c->AddComponent<DeactivateOnLowFidelity>([&](DeactivateOnLowFidelity& d) {
        d._components = {Ref<Component>(first), Ref<Component>(), Ref<Component>(second)};
    });
    // An empty list deactivates the own object.
    a->AddComponent<DeactivateOnLowFidelity>();
    // Root wakes the components on A and C together; until now neither had any effect.
    root->SetActive(true);
    EXPECT_FALSE(first->enabled());
    EXPECT_FALSE(second->enabled());
    EXPECT_TRUE(c->activeSelf());
    EXPECT_FALSE(a->activeSelf());
}

TEST_F(LowFidelityComponents, TheObjectSwapShowsTheReplacementOrChangesNothingWithoutBoth) {
    PlaceSwitch(true);
    BuildTree();
    // B starts inactive, so its being active afterwards can only come from this swap.
    root->AddComponent<SwapObjectOnLowFidelity>([&](SwapObjectOnLowFidelity& s) {
        s.originalObject = a;
        s.lowFiObject = b;
    });
    // With the replacement missing, the original stays shown.
    c->AddComponent<SwapObjectOnLowFidelity>([&](SwapObjectOnLowFidelity& s) { s.originalObject = c; });
    root->SetActive(true);
    EXPECT_FALSE(a->activeSelf());
    EXPECT_TRUE(b->activeSelf());
    EXPECT_TRUE(c->activeSelf());
    EXPECT_TRUE(h.log().Contains(LogType::Error, "[DeactivateOnLowFidelity] Cannot swap on C"))
        << h.log().Dump();
    EXPECT_TRUE(h.log().Contains(LogType::Error, "lowFiObject is not set")) << h.log().Dump();
    // The complete swap on Root logs no error; the single one belongs to C.
    EXPECT_EQ(h.log().Count(LogType::Error), 1u);
}

}  // namespace
