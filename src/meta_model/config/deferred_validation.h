#pragma once

#include <functional>
#include <vector>

#include "meta_model/config/parsed.h"

namespace Qel::Lumo::Meta::Model {

class RewardsIntermediateConfig;
struct AccountProgressionDescription;

/// What is known once every table has been parsed. What a validator adds to the rewards is compiled with them.
struct DeferredValidationContext {
    RewardsIntermediateConfig& Rewards;
    const AccountProgressionDescription& AccountProgression;
    const Blueprints& Weapons;
};

/// The checks and links that a parser can only finish once later tables are known.
class DeferredValidation {
public:
    using Validator = std::function<Errors(const DeferredValidationContext&)>;

    void Register(Validator validator) { _validators.push_back(std::move(validator)); }

    /// Runs the validators in the order of registration.
    Errors Execute(const DeferredValidationContext& context) const {
        Errors errors;
        for (const Validator& validator : _validators) {
            const Errors found = validator(context);
            errors.insert(errors.end(), found.begin(), found.end());
        }
        return errors;
    }

private:
    std::vector<Validator> _validators;
};

} // namespace Qel::Lumo::Meta::Model
