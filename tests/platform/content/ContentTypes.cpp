/*
 * Defines the wake step of Mover, which records what it sees at that moment, and registers the
 * test types with reflection.
 */
#include "tests/platform/content/ContentTypes.h"

#include "platform/scene/Scene.h"

namespace kelmo::test {

void Mover::OnWake() {
    Calls().push_back(name() + ":wake");
    positionAtWake = transform().position();
    moversFoundAtWake = platform::Scenes::FindAll<Mover>(true).size();
}

}  // namespace kelmo::test

KELMO_REGISTER_TYPE(kelmo::test::Mover)
KELMO_REGISTER_TYPE(kelmo::test::Label)
KELMO_REGISTER_TYPE(kelmo::test::TestSettings)
