/*
 * Builds the table that ties content names to C++ types, adding physics, navigation, animation and
 * the behaviour tree itself, then passing the same table to the functions that add tasks, audio,
 * graphics and UI.
 */
#include "platform/content/platform_content.h"

#include "platform/animation/animator.h"
#include "platform/animation/clip_player.h"
#include "platform/animation/inverse_kinematics.h"
#include "platform/audio/audio_content.h"
#include "platform/behaviour/behaviour_tree.h"
#include "platform/behaviour/standard_tasks.h"
#include "platform/graphics/graphics_content.h"
#include "platform/navigation/navigation.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/rigid_body.h"
#include "platform/ui/ui_content.h"

namespace Qel::Platform {

ContentTypes PlatformContent() {
    ContentTypes types;
    // The string is given apart from the type, so renaming a class need not change it; the two can
    // differ, as `InTurn<TaskStatus::Success>` goes by "Sequence".
    types.Add<BoxCollider>("BoxCollider");
    types.Add<SphereCollider>("SphereCollider");
    types.Add<CapsuleCollider>("CapsuleCollider");
    types.Add<MeshCollider>("MeshCollider");
    types.Add<CharacterController>("CharacterController");
    types.Add<PhysicsBody>("PhysicsBody");
    types.Add<RigidBody>("RigidBody");

    types.Add<NavigationSurface>("NavigationSurface");
    types.Add<PathAgent>("PathAgent");

    types.Add<AnimationClip>("AnimationClip");
    types.Add<AnimatorGraph>("AnimatorGraph");
    types.Add<ClipPlayer>("ClipPlayer");
    types.Add<Animator>("Animator");
    types.Add<CcdSolver>("CcdSolver");
    types.Add<HingeLimit>("HingeLimit");

    types.Add<BehaviourTree>("BehaviourTree");
    AddStandardTasks(types);

    AddAudioContent(types);
    AddGraphicsContent(types);
    AddUiContent(types);
    // Returned by value, so a caller's additions stay in its own table.
    return types;
}

} // namespace Qel::Platform
