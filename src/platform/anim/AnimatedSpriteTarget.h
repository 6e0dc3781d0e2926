#pragma once
// IAnimatedSpriteTarget: what an animator needs from the thing that draws its object - set the sprite
// by atlas name and set the colour. The animator finds it on the object a clip's sprite frames (or
// colour track) point at: a component of that object implementing this interface.
//
// The sprite renderer (platform/render) implements it, finding "<family>/<name>" in the atlas. Without
// one on the object, sprite keys and colour tracks are skipped (the animator logs that once) and
// everything else plays normally.
#include <string_view>

#include "platform/core/Color.h"

namespace engine {

class IAnimatedSpriteTarget {
public:
    virtual ~IAnimatedSpriteTarget() = default;
    virtual void SetAnimatedSprite(std::string_view spriteName) = 0;
    virtual void SetAnimatedColor(const Color& color) = 0;
};

}  // namespace engine
