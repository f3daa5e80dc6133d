#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/audio/synthesiser.h"
#include "platform/math/curve.h"

namespace Qel::Platform {

/// What a game parameter does to a sound: factors over the parameter's value. It does nothing until it is set.
struct SoundResponse {
    Curve gain = Curve::Constant(1);
    Curve pitch = Curve::Constant(1);

    void Describe(Fields& fields);
};

/// What one value of a switch does to the sounds of an emitter.
struct SoundVariation {
    float gain = 1;
    bool placed = true; ///< Otherwise it is heard from within, at any distance.

    void Describe(Fields& fields);
};

/// What posting a name does.
struct SoundEvent {
    SoundRecipe recipe;
    std::string like; ///< Another event, whose recipe this one plays.
    float gain = 0.5F;
    float pitch = 1;
    float variety = 0;              ///< The share by which the pitch differs at random.
    float range = 0;                ///< Metres at which it has faded out; 0 for a sound without a place.
    bool alwaysPlaced = false;      ///< It is heard from its place, whatever the emitter's switches say.
    int limit = 6;                  ///< Voices at once; a further one takes the place of the faintest.
    std::vector<std::string> stops; ///< Events that it ends on its emitter.
    std::map<std::string, SoundResponse> parameters;

    void Describe(Fields& fields);
};

/// One file of "Sounds/", or all of them together. Its parameters and switches act on every event.
struct SoundTable {
    std::map<std::string, SoundEvent> events;
    std::map<std::string, SoundResponse> parameters;
    std::map<std::string, std::map<std::string, SoundVariation>> switches; ///< By group and value.

    void Describe(Fields& fields);

    /// Takes in another table. Each "Play_X" also gives a "Stop_X" that ends it.
    void Merge(const SoundTable& other);

    /// Fills in the recipes that events borrow. Throws for the name of an event that is not there.
    void Link();
};

} // namespace Qel::Platform
