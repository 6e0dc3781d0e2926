#pragma once
// The domain of an ability level's number, from its field's name: the level records of every ability
// kind share a vocabulary (…Cooldown, …Lifetime, …Speed, …Radius, …Count, …Multiplier, …Percent), and
// the name says what the number is. A field no rule names only has to be a finite number of sane size.
#include <string_view>

namespace nf {

struct LevelFieldDomain {
    double min;
    double max;
    bool positive;  // min is excluded: the number must be above it
};

LevelFieldDomain DomainOfLevelField(std::string_view name);

}  // namespace nf
